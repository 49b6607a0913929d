// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/Board.h"
#include "support/TestMain.h"

#include <QIcon>
#include <QImage>
#include <QTest>

// The window carries the program's icon, and the hand-tuned sizes are shown
// as they were drawn, not scaled from another size.
class WindowIconTest : public QObject
{
    Q_OBJECT

private slots:
    void drawnSizeShownAsDrawn_data();
    void drawnSizeShownAsDrawn();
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

RIFLESSI_TEST_MAIN(WindowIconTest)
#include "WindowIconTest.moc"
