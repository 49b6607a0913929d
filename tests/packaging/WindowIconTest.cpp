#include "support/Board.h"
#include "support/TestMain.h"

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QTest>

// The window carries the program's icon, and the hand-tuned sizes are shown
// as they were drawn, not scaled from another size or rendered from the drawing.
class WindowIconTest : public QObject
{
    Q_OBJECT

private slots:
    void drawnSizeShownAsDrawn_data();
    void drawnSizeShownAsDrawn();
    void largerSizesFromTheDrawing();
};

void WindowIconTest::drawnSizeShownAsDrawn_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("file");
    QTest::newRow("16 px") << 16 << ":/icons/16x16/it.riflessi.Riflessi.png";
    QTest::newRow("32 px") << 32 << ":/icons/32x32/it.riflessi.Riflessi.png";
}

void WindowIconTest::drawnSizeShownAsDrawn()
{
    QFETCH(int, size);
    QFETCH(QString, file);
    Board board;
    // Pixmaps hold premultiplied colours, so both sides are compared that way.
    const auto format = QImage::Format_ARGB32_Premultiplied;
    const QImage drawn = QImage(file).convertToFormat(format);
    QCOMPARE(drawn.size(), QSize(size, size));

    const QIcon icon = board.form.windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    QCOMPARE(icon.pixmap(QSize(size, size)).toImage().convertToFormat(format), drawn);
}

void WindowIconTest::largerSizesFromTheDrawing()
{
    if (!QImageReader::supportedImageFormats().contains("svg"))
        QSKIP("this Qt has no SVG image reader; the window icon has the drawn sizes only");
    Board board;
    const QIcon icon = board.form.windowIcon();
    QCOMPARE(icon.actualSize(QSize(64, 64)), QSize(64, 64));

    // The drawing itself, not an empty image: the title bar is cyan, the client area white.
    const QImage shown = icon.pixmap(QSize(64, 64)).toImage();
    QCOMPARE(shown.pixelColor(32, 20), QColor(Qt::cyan));
    QCOMPARE(shown.pixelColor(32, 32), QColor(Qt::white));
}

RIFLESSI_TEST_MAIN(WindowIconTest)
#include "WindowIconTest.moc"
