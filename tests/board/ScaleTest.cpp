// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/Board.h"
#include "support/TestMain.h"

#include <QTest>

// Run with QT_SCALE_FACTOR=2: every control is twice as large and as far from
// its parent's corner, in device pixels, and the colours stay exact.
class ScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void boardDoublesAtScaleTwo();
};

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
