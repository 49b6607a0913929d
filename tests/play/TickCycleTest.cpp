// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/Board.h"
#include "support/ScriptedRandom.h"
#include "support/TestMain.h"

#include "play/Constants.h"

#include <QTest>

// Checks what one timer tick does to a lane's count, colour, flag, interval and the miss counter.
// A raised flag is handled first: it is cleared and the count goes back to 0. The count then rises
// by one; at 10 the button lights, and at 14 the lane times out, which adds a miss, turns the
// button idle, draws a new interval and sets the count to 0. Tests either place a lane just before
// such a step or run it through whole cycles.
class TickCycleTest : public QObject
{
    Q_OBJECT

private slots:
    void tickTable_data();
    void tickTable();
    void untouchedLanesCycleEveryFourteenTicks();
    void clickedCheckBoxRestartsItsLane();
};

// With the flag raised, the count after the tick is 1 whatever it was before, so a lane at 9 does
// not light and one at 13 does not time out. The colour stays as it was, since the key press is
// what repaints the button. A time-out ignores the colour and counts a miss even on a grey button.
void TickCycleTest::tickTable_data()
{
    QTest::addColumn<int>("lane");
    QTest::addColumn<int>("countBefore");
    QTest::addColumn<bool>("flagSet");
    QTest::addColumn<ColorValue>("colorBefore");
    QTest::addColumn<int>("countAfter");
    QTest::addColumn<ColorValue>("colorAfter");
    QTest::addColumn<QString>("missesAfter");
    QTest::addColumn<int>("intervalAfter");

    // The interval drawn at a time-out is scripted to 50 ms (r = 0.25).
    // clang-format off
    QTest::newRow("count 0 only counts") << 2 << 0 << false << FaceColor << 1 << FaceColor << "0" << 100;
    QTest::newRow("count 8 only counts") << 4 << 8 << false << FaceColor << 9 << FaceColor << "0" << 100;
    QTest::newRow("count 9 lights") << 3 << 9 << false << FaceColor << 10 << LitColor << "0" << 100;
    QTest::newRow("lane 1 count 9 lights") << 1 << 9 << false << IdleColor << 10 << LitColor << "0" << 100;
    QTest::newRow("count 10 stays lit") << 5 << 10 << false << LitColor << 11 << LitColor << "0" << 100;
    QTest::newRow("count 12 stays lit") << 6 << 12 << false << LitColor << 13 << LitColor << "0" << 100;
    QTest::newRow("count 13 times out") << 2 << 13 << false << LitColor << 0 << IdleColor << "1" << 50;
    QTest::newRow("lane 1 count 13 times out") << 1 << 13 << false << LitColor << 0 << IdleColor << "1" << 50;
    QTest::newRow("time-out on a grey button is a miss") << 4 << 13 << false << IdleColor << 0 << IdleColor << "1" << 50;
    QTest::newRow("flag at count 0 restarts") << 5 << 0 << true << FaceColor << 1 << FaceColor << "0" << 100;
    QTest::newRow("flag at count 5 restarts") << 1 << 5 << true << IdleColor << 1 << IdleColor << "0" << 100;
    QTest::newRow("flag at count 9 does not light") << 3 << 9 << true << IdleColor << 1 << IdleColor << "0" << 100;
    QTest::newRow("flag at count 13 does not time out") << 6 << 13 << true << IdleColor << 1 << IdleColor << "0" << 100;
    QTest::newRow("flag at count 11 keeps the colour") << 2 << 11 << true << LitColor << 1 << LitColor << "0" << 100;
    // clang-format on
}

void TickCycleTest::tickTable()
{
    QFETCH(int, lane);
    QFETCH(int, countBefore);
    QFETCH(bool, flagSet);
    QFETCH(ColorValue, colorBefore);
    QFETCH(int, countAfter);
    QFETCH(ColorValue, colorAfter);
    QFETCH(QString, missesAfter);
    QFETCH(int, intervalAfter);

    Board board;
    // Only the rows that time out use this draw: 0.25 * 200 = 50.
    board.random->script({0.25f});
    board.tickCount(lane) = qint16(countBefore);
    board.flag(lane)->setValue(flagSet ? 1 : 0);
    board.button(lane)->setBackColor(colorBefore);

    board.tick(lane);

    QCOMPARE(board.tickCount(lane), countAfter);
    QCOMPARE(board.button(lane)->BackColor(), colorAfter);
    QCOMPARE(board.flag(lane)->Value(), 0);
    QCOMPARE(board.misses(), missesAfter);
    QCOMPARE(board.hits(), QString("0"));
    QCOMPARE(board.timer(lane)->Interval(), intervalAfter);
    // No other lane moved.
    for (int other = 1; other <= LaneCount; ++other) {
        if (other != lane)
            QCOMPARE(board.tickCount(other), 0);
    }
    // Lane 1's tick also judges the score, but with at most one miss here the total stays far
    // below 100.
    QVERIFY(board.boxes.isEmpty());
}

void TickCycleTest::untouchedLanesCycleEveryFourteenTicks()
{
    Board board;
    QTest::mouseClick(board.form.Command7, Qt::LeftButton);

    for (int lane = 1; lane <= LaneCount; ++lane) {
        // Read separately for each lane, because lane 6 starts idle grey and the others in the
        // button face colour.
        const ColorValue declared = board.button(lane)->BackColor();
        for (int tick = 1; tick <= 28; ++tick) {
            board.tick(lane);
            // Maps the tick to 1..14: tick 14 gives 14 and tick 15 gives 1. The count is back at 0
            // after the fourteenth tick, hence the modulo in its check below.
            const int inCycle = (tick - 1) % 14 + 1;
            ColorValue expected = IdleColor;
            // The starting colour shows only during the first nine ticks. In the second cycle the
            // same stretch is idle grey, left by the time-out.
            if (tick < LightTick)
                expected = declared;
            else if (inCycle >= LightTick && inCycle < TimeoutTick)
                expected = LitColor;
            QCOMPARE(board.button(lane)->BackColor(), expected);
            QCOMPARE(board.tickCount(lane), inCycle % 14);
        }
        // Each time-out drew a new pace.
        QVERIFY(board.timer(lane)->Interval() >= 10);
        QVERIFY(board.timer(lane)->Interval() <= 199);
        // The counter is shared by all lanes and each adds two time-outs, so it reads 2 after lane
        // 1 and 12 after lane 6.
        QCOMPARE(board.misses(), QString::number(2 * lane));
    }
    QCOMPARE(board.hits(), QString("0"));
}

void TickCycleTest::clickedCheckBoxRestartsItsLane()
{
    Board board;
    board.form.show();
    board.tick(4, 7);
    // The click is aimed near the left edge, not at the centre that QTest uses by default.
    QTest::mouseClick(board.flag(4), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(board.flag(4)->Value(), 1);

    board.tick(4);
    QCOMPARE(board.tickCount(4), 1);
    QCOMPARE(board.flag(4)->Value(), 0);

    // Unchecked again before the tick, it is no flag.
    board.tick(4, 3);
    QTest::mouseClick(board.flag(4), Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseClick(board.flag(4), Qt::LeftButton, {}, QPoint(8, 8));
    board.tick(4);
    QCOMPARE(board.tickCount(4), 5);
}

RIFLESSI_TEST_MAIN(TickCycleTest)
#include "TickCycleTest.moc"
