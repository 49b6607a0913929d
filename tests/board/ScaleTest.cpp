// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/Board.h"
#include "support/TestMain.h"

#include "board/paint/DevicePixels.h"

#include <QPainter>
#include <QTest>

// Run with QT_SCALE_FACTOR=2: every control is twice as large and as far from
// its parent's corner, in device pixels, and the colours stay exact.
class ScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void boardDoublesAtScaleTwo();
    void rectangleFollowsTheRule_data();
    void rectangleFollowsTheRule();
    void scaleAsTheQtThatPaintsHoldsIt_data();
    void scaleAsTheQtThatPaintsHoldsIt();
    void lineWidth_data();
    void lineWidth();
    void stretchedOntoTheClip_data();
    void stretchedOntoTheClip();
};

// A control's rectangle in client pixels at a scale: each edge rounded on its
// own, with the scale held to 1/65536ths. The expected rows are Qt's own clip
// of such a widget under QT_SCALE_FACTOR on X11.
void ScaleTest::rectangleFollowsTheRule_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QRect>("logical");
    QTest::addColumn<QRect>("device");

    const QRect client(0, 0, 469, 384);
    const QRect label1(112, 320, 89, 33);
    const QRect label2(264, 320, 89, 33);
    const QRect via(24, 200, 41, 25);
    QTest::newRow("100 %: unchanged") << 1.0 << label1 << label1;
    QTest::newRow("200 %: doubled") << 2.0 << label1 << QRect(224, 640, 178, 66);
    QTest::newRow("300 %: tripled") << 3.0 << client << QRect(0, 0, 1407, 1152);
    QTest::newRow("125 %: exact scale, edges round down")
        << 1.25 << label1 << QRect(140, 400, 111, 41);
    QTest::newRow("150 %: exact tie rounds up (client 703.5)")
        << 1.5 << client << QRect(0, 0, 704, 576);
    QTest::newRow("250 %: exact tie rounds up (client 1172.5)")
        << 2.5 << client << QRect(0, 0, 1173, 960);
    // Label1's right edge 261.3 rounds down, its left 145.6 up: one pixel
    // narrower than its rounded width 115.7.
    QTest::newRow("130 %: narrower than the rounded width")
        << 1.3 << label1 << QRect(146, 416, 115, 43);
    QTest::newRow("130 %: Label2 as wide as the rounded width")
        << 1.3 << label2 << QRect(343, 416, 116, 43);
    // 65 * 1.3 = 84.5, but the held scale is just below 1.3.
    QTest::newRow("130 %: a decimal tie held below rounds down")
        << 1.3 << via << QRect(31, 260, 53, 32);
    QTest::newRow("140 %: both counters narrower") << 1.4 << label1 << QRect(157, 448, 124, 46);
    QTest::newRow("Xft.dpi 125") << 125.0 / 96 << label1 << QRect(146, 417, 116, 43);
}

void ScaleTest::rectangleFollowsTheRule()
{
    QFETCH(qreal, scale);
    QFETCH(QRect, logical);
    QFETCH(QRect, device);
    QCOMPARE(DevicePixels::rect(logical, scale), device);
    // Two controls that touch at scale 1 still touch.
    const QRect beside(logical.right() + 1, logical.top(), 10, logical.height());
    QCOMPARE(DevicePixels::rect(beside, scale).left(), device.right() + 1);
}

// Qt before 6.8 holds a paint device's pixel ratio in 1/65536ths, 6.8 holds
// it exactly: at Xft.dpi 106, Command4 (264, 40 in the window) starts on
// device pixel 291 under Qt 6.4 and 292 under Qt 6.8, where Qt clips it.
void ScaleTest::scaleAsTheQtThatPaintsHoldsIt_data()
{
    QTest::addColumn<QString>("qt");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QRect>("device");
    const qreal dpi106 = 106.0 / 96;
    const qreal dpi134 = 134.0 / 96;
    QTest::newRow("Qt 6.4, Xft.dpi 106") << "6.4.2" << dpi106 << QRect(291, 44, 99, 90);
    QTest::newRow("Qt 6.8, Xft.dpi 106") << "6.8.2" << dpi106 << QRect(292, 44, 98, 90);
    QTest::newRow("Qt 6.4, Xft.dpi 134") << "6.4.2" << dpi134 << QRect(368, 56, 125, 113);
    QTest::newRow("Qt 6.8, Xft.dpi 134") << "6.8.2" << dpi134 << QRect(369, 56, 124, 113);
    QTest::newRow("Qt 6.8, 200 %") << "6.8.2" << 2.0 << QRect(528, 80, 178, 162);
}

void ScaleTest::scaleAsTheQtThatPaintsHoldsIt()
{
    QFETCH(QString, qt);
    QFETCH(qreal, scale);
    QFETCH(QRect, device);
    const QVersionNumber version = QVersionNumber::fromString(qt);
    QCOMPARE(DevicePixels::rect(QRect(264, 40, 89, 81), scale, version), device);
    QCOMPARE(DevicePixels::edge(264, scale, version), device.left());
}

void ScaleTest::lineWidth_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("width");
    QTest::newRow("100 %") << 1.0 << 1;
    QTest::newRow("140 %") << 1.4 << 1;
    QTest::newRow("150 %") << 1.5 << 2;
    QTest::newRow("250 %") << 2.5 << 3;
    QTest::newRow("300 %") << 3.0 << 3;
}

void ScaleTest::lineWidth()
{
    QFETCH(qreal, scale);
    QFETCH(int, width);
    QCOMPARE(DevicePixels::lineWidth(scale), width);
}

// A style's button drawn at the scale, stretched onto its device size by
// the rule (a pixel narrower or wider than its rounded size): what is drawn
// over the widget's client rectangle covers the image exactly, and a
// one-pixel line at its far edges is on the image's last pixels.
void ScaleTest::stretchedOntoTheClip_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QRect>("logical");
    const QRect command4(264, 40, 89, 81);
    const QRect label1(112, 320, 89, 33);
    const QRect via(24, 200, 41, 25);
    QTest::newRow("Xft.dpi 106: Command4, 99 pixels to its rounded 98 on Qt 6.4")
        << 106.0 / 96 << command4;
    QTest::newRow("Xft.dpi 134: Command4") << 134.0 / 96 << command4;
    QTest::newRow("130 %: Label1 narrower than its rounded width") << 1.3 << label1;
    QTest::newRow("130 %: Via's tie held below") << 1.3 << via;
    QTest::newRow("150 %: Command4") << 1.5 << command4;
    QTest::newRow("250 %: Label1") << 2.5 << label1;
}

void ScaleTest::stretchedOntoTheClip()
{
    QFETCH(qreal, scale);
    QFETCH(QRect, logical);
    const QSize device = DevicePixels::rect(logical, scale).size();
    const QSize size = logical.size();
    const QImage whole = DevicePixels::drawnOnto(size, scale, device, [&](QPainter &painter) {
        painter.fillRect(QRect(QPoint(), size), Qt::black);
    });
    QCOMPARE(whole.size(), device);
    QCOMPARE(whole.devicePixelRatio(), 1.0);
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x)
            QCOMPARE(whole.pixel(x, y), qRgb(0, 0, 0));

    // One-pixel lines at the widget's far edges: on the image's last column
    // and row, whole, and nothing else there.
    const QImage far = DevicePixels::drawnOnto(size, scale, device, [&](QPainter &painter) {
        painter.fillRect(QRect(size.width() - 1, 0, 1, size.height()), Qt::black);
        painter.fillRect(QRect(0, size.height() - 1, size.width(), 1), Qt::black);
    });
    for (int y = 0; y < device.height(); ++y)
        QCOMPARE(far.pixel(device.width() - 1, y), qRgb(0, 0, 0));
    for (int x = 0; x < device.width(); ++x)
        QCOMPARE(far.pixel(x, device.height() - 1), qRgb(0, 0, 0));
    QCOMPARE(qAlpha(far.pixel(device.width() / 2, device.height() / 2)), 0);
}

void ScaleTest::boardDoublesAtScaleTwo()
{
    Board board;
    board.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board.form));
    const QImage image = board.form.grab().toImage();
    QCOMPARE(image.devicePixelRatio(), 2.0);
    QCOMPARE(image.size(), QSize(938, 768));

    // Command6 (light grey) at frame (8, 24) + (256, 104), size 89x81.
    const QPoint corner = 2 * QPoint(8 + 256, 24 + 104);
    QCOMPARE(image.pixelColor(corner + QPoint(20, 20)), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(image.pixelColor(corner + QPoint(2 * 89 - 20, 2 * 81 - 20)), QColor(0xC0, 0xC0, 0xC0));
    // Just outside it, the frame's background.
    QVERIFY(image.pixelColor(corner + QPoint(2 * 89 + 4, 40)) != QColor(0xC0, 0xC0, 0xC0));
}

RIFLESSI_TEST_MAIN(ScaleTest)
#include "ScaleTest.moc"
