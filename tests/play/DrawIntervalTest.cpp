// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/Board.h"
#include "support/ScriptedRandom.h"
#include "support/TestMain.h"

#include "board/process/RuntimeError.h"
#include "board/services/ClockRandom.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <set>

// Checks how Form1 turns random draws into a timer interval. The scripted cases feed known draws
// and compare both the interval and the number of draws used. One case switches to a clock-seeded
// source to see the whole range, and the last feeds a draw that is not a number.
class DrawIntervalTest : public QObject
{
    Q_OBJECT

private slots:
    void draws_data();
    void draws();
    void clockSourceCoversTheRange();
    void nonFiniteDrawRaisesError();
};

// The rows fit floor(draw * 200), repeated until the result is at least 10: 0.049 gives 9 and is
// rejected, 0.05 gives 10 and is kept.
void DrawIntervalTest::draws_data()
{
    QTest::addColumn<QList<float>>("script");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("draws");

    const float belowOne = std::nextafter(1.0f, 0.0f);
    QTest::newRow("floor 9 is drawn again") << QList<float>{0.049f, 0.05f} << 10 << 2;
    QTest::newRow("floor 10 is accepted") << QList<float>{0.05f} << 10 << 1;
    QTest::newRow("just below 1 gives 199") << QList<float>{belowOne} << 199 << 1;
    QTest::newRow("zero is drawn again") << QList<float>{0.0f, 0.5f} << 100 << 2;
    QTest::newRow("several low draws") << QList<float>{0.0f, 0.01f, 0.0499f, 0.995f} << 199 << 4;
}

void DrawIntervalTest::draws()
{
    QFETCH(QList<float>, script);
    QFETCH(int, interval);
    QFETCH(int, draws);

    Board board;
    board.random->script(script);
    QCOMPARE(board.form.DrawInterval(), interval);
    QCOMPARE(board.random->draws(), draws);
}

void DrawIntervalTest::clockSourceCoversTheRange()
{
    Board board;
    board.toolkit.setRandomSource(std::make_unique<ClockRandom>());
    // The seeding done while the form loaded went to the scripted source, so its replacement needs
    // one of its own.
    board.toolkit.seedFromClock();
    std::set<int> seen;
    for (int i = 0; i < 40000; ++i) {
        const int v = board.form.DrawInterval();
        QVERIFY2(v >= 10 && v <= 199, qPrintable(QString::number(v)));
        seen.insert(v);
    }
    // 10 to 199 inclusive is 190 values, and 40000 draws make a missed one very unlikely.
    QCOMPARE(int(seen.size()), 190);
}

void DrawIntervalTest::nonFiniteDrawRaisesError()
{
    Board board;
    board.random->script({std::numeric_limits<float>::quiet_NaN()});
    QVERIFY_THROWS_EXCEPTION(RuntimeError, board.form.DrawInterval());
}

RIFLESSI_TEST_MAIN(DrawIntervalTest)
#include "DrawIntervalTest.moc"
