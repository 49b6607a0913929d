// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/Board.h"
#include "support/ScriptedRandom.h"
#include "support/TestMain.h"

#include "play/Constants.h"

#include <QTest>

// Checks what a character key does to the lane it belongs to. The button's colour decides the
// outcome: lit is a hit, idle grey is a miss, and any other colour is ignored. A counted press
// only raises the lane's flag, and the lane's next tick consumes that flag and restarts the count.
// The cases set colours and counters directly or reach them through ticks, then read captions,
// flags and intervals back through Board.
class KeyPressTest : public QObject
{
    Q_OBJECT

private slots:
    void laneKeys_data();
    void laneKeys();
    void otherCodesDoNothing_data();
    void otherCodesDoNothing();
    void twoPressesOnRedGiveHitThenMissAndOneRestart();
    void beforeViaOnlyMCounts();
    void countersDoNotPickUpEachOther();
    void hitDrawsANewPace();
};

// Upper and lower case act alike. A hit and a miss both leave the button idle and the flag at 1,
// but only a hit draws a new interval: 0.25 * 200 = 50. A miss keeps the 100 ms the lane started
// with.
void KeyPressTest::laneKeys_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("lane");
    QTest::addColumn<ColorValue>("colorBefore");
    QTest::addColumn<QString>("hits");
    QTest::addColumn<QString>("misses");
    QTest::addColumn<ColorValue>("colorAfter");
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("interval");

    // A hit's new interval is scripted to 50 ms (r = 0.25); lanes start at 100 ms.
    // clang-format off
    QTest::newRow("W on red: hit") << int('W') << 1 << LitColor << "1" << "0" << IdleColor << 1 << 50;
    QTest::newRow("w on red: hit") << int('w') << 1 << LitColor << "1" << "0" << IdleColor << 1 << 50;
    QTest::newRow("S on grey: miss") << int('S') << 2 << IdleColor << "0" << "1" << IdleColor << 1 << 100;
    QTest::newRow("s on grey: miss") << int('s') << 2 << IdleColor << "0" << "1" << IdleColor << 1 << 100;
    QTest::newRow("X on button face: nothing") << int('X') << 3 << FaceColor << "0" << "0" << FaceColor << 0 << 100;
    QTest::newRow("x on red: hit") << int('x') << 3 << LitColor << "1" << "0" << IdleColor << 1 << 50;
    QTest::newRow("O on other colour: nothing") << int('O') << 4 << ColorValue(0x00FF00) << "0" << "0" << ColorValue(0x00FF00) << 0 << 100;
    QTest::newRow("o on grey: miss") << int('o') << 4 << IdleColor << "0" << "1" << IdleColor << 1 << 100;
    QTest::newRow("K on red M button: hit") << int('K') << 5 << LitColor << "1" << "0" << IdleColor << 1 << 50;
    QTest::newRow("k on grey M button: miss") << int('k') << 5 << IdleColor << "0" << "1" << IdleColor << 1 << 100;
    QTest::newRow("M on red K button: hit") << int('M') << 6 << LitColor << "1" << "0" << IdleColor << 1 << 50;
    QTest::newRow("m on button face: nothing") << int('m') << 6 << FaceColor << "0" << "0" << FaceColor << 0 << 100;
    // clang-format on
}

void KeyPressTest::laneKeys()
{
    QFETCH(int, code);
    QFETCH(int, lane);
    QFETCH(ColorValue, colorBefore);
    QFETCH(QString, hits);
    QFETCH(QString, misses);
    QFETCH(ColorValue, colorAfter);
    QFETCH(int, flag);
    QFETCH(int, interval);

    Board board;
    board.random->script({0.25f});
    // Every other lane lit: a key must act on its own lane only.
    for (int other = 1; other <= LaneCount; ++other)
        board.button(other)->setBackColor(LitColor);
    board.button(lane)->setBackColor(colorBefore);
    // A press must leave the count alone, because resetting it is the work of the next tick; 11 is
    // expected unchanged below.
    board.tickCount(lane) = 11;

    board.press(char16_t(code));

    QCOMPARE(board.hits(), hits);
    QCOMPARE(board.misses(), misses);
    QCOMPARE(board.button(lane)->BackColor(), colorAfter);
    QCOMPARE(board.flag(lane)->Value(), flag);
    QCOMPARE(board.timer(lane)->Interval(), interval);
    QCOMPARE(board.tickCount(lane), 11);
    for (int other = 1; other <= LaneCount; ++other) {
        if (other == lane)
            continue;
        QCOMPARE(board.button(other)->BackColor(), LitColor);
        QCOMPARE(board.flag(other)->Value(), 0);
        QCOMPARE(board.timer(other)->Interval(), StartInterval);
    }
}

void KeyPressTest::otherCodesDoNothing_data()
{
    QTest::addColumn<int>("code");

    // clang-format off
    QTest::newRow("NUL") << 0;
    QTest::newRow("Enter") << 13;
    QTest::newRow("space") << 32;
    QTest::newRow("digit") << int('5');
    QTest::newRow("q") << int('q');
    QTest::newRow("L, next to K") << int('L');
    QTest::newRow("n, next to m") << int('n');
    // 87 + 256 = 343 has the same low byte as W, so this row catches a comparison that looks at
    // only 8 bits of the code.
    QTest::newRow("W + 256") << int('W') + 256;
    QTest::newRow("e grave") << 0xE8;
    // Board::press converts the code to qint16, so this one reaches the handler as -1.
    QTest::newRow("highest code") << 0xFFFF;
    // clang-format on
}

void KeyPressTest::otherCodesDoNothing()
{
    QFETCH(int, code);

    Board board;
    // Odd lanes would give a hit and even lanes a miss, so a code wrongly matched to one of them
    // changes a counter.
    for (int lane = 1; lane <= LaneCount; ++lane)
        board.button(lane)->setBackColor(lane % 2 ? LitColor : IdleColor);
    board.press(char16_t(code));
    QCOMPARE(board.hits(), QString("0"));
    QCOMPARE(board.misses(), QString("0"));
    for (int lane = 1; lane <= LaneCount; ++lane) {
        QCOMPARE(board.button(lane)->BackColor(), lane % 2 ? LitColor : IdleColor);
        QCOMPARE(board.flag(lane)->Value(), 0);
    }
    // A hit would have drawn an interval, so zero draws confirms that none was registered.
    QCOMPARE(board.random->draws(), 0);
}

// The first press turns the button idle, which makes the second one a miss. Both raise the same
// flag, so the lane restarts only once.
void KeyPressTest::twoPressesOnRedGiveHitThenMissAndOneRestart()
{
    Board board;
    QTest::mouseClick(board.form.Command7, Qt::LeftButton);
    board.tick(5, 11);
    QCOMPARE(board.button(5)->BackColor(), LitColor);

    board.press(u'k');
    board.press(u'K');
    QCOMPARE(board.hits(), QString("1"));
    QCOMPARE(board.misses(), QString("1"));
    QCOMPARE(board.flag(5)->Value(), 1);

    board.tick(5);
    QCOMPARE(board.tickCount(5), 1);
    // The restarting tick already counts as 1. Eight more bring the count to 9, still idle, and
    // the next reaches 10 and lights the button.
    QCOMPARE(board.flag(5)->Value(), 0);
    // It lights again on the tenth tick after the press.
    board.tick(5, 8);
    QCOMPARE(board.button(5)->BackColor(), IdleColor);
    board.tick(5);
    QCOMPARE(board.button(5)->BackColor(), LitColor);
}

// After loading, lane 6 is the only one with an idle grey button. The others still have the button
// face colour, which counts as neither hit nor miss.
void KeyPressTest::beforeViaOnlyMCounts()
{
    Board board;
    // The loop over the literal also visits its terminating null, which the test for zero skips.
    for (char16_t code : u"wsxokWSXOK")
        if (code)
            board.press(code);
    QCOMPARE(board.misses(), QString("0"));
    board.press(u'm');
    board.press(u'M');
    QCOMPARE(board.misses(), QString("2"));
    QCOMPARE(board.hits(), QString("0"));
    QCOMPARE(board.flag(6)->Value(), 1);
    QCOMPARE(board.button(6)->BackColor(), IdleColor);
}

void KeyPressTest::countersDoNotPickUpEachOther()
{
    Board board;
    // The counters live in the captions, so a test can start them anywhere. Different start values
    // show up a press that adds to the wrong one: 7 must become 8, and 30 must become 31.
    board.form.Label1->setCaption("7");
    board.form.Label2->setCaption("30");
    board.button(2)->setBackColor(IdleColor);
    board.button(3)->setBackColor(LitColor);

    board.press(u's'); // miss
    board.press(u'x'); // hit
    QCOMPARE(board.hits(), QString("8"));
    QCOMPARE(board.misses(), QString("31"));
}

void KeyPressTest::hitDrawsANewPace()
{
    Board board;
    for (int i = 0; i < 200; ++i) {
        // The previous hit left the button idle, so it is lit again; otherwise the next press
        // would be a miss.
        board.button(4)->setBackColor(LitColor);
        board.press(u'o');
        QVERIFY(board.timer(4)->Interval() >= 10);
        QVERIFY(board.timer(4)->Interval() <= 199);
        QCOMPARE(board.form.record.keyInterval, board.timer(4)->Interval());
    }
    QCOMPARE(board.hits(), QString("200"));
}

RIFLESSI_TEST_MAIN(KeyPressTest)
#include "KeyPressTest.moc"
