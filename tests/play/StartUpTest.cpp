#include "support/Board.h"
#include "support/ScriptedRandom.h"
#include "support/TestMain.h"

#include "play/Constants.h"

#include <QTest>

namespace {

// Everything a click on "Via" must leave alone.
struct Snapshot
{
    QList<int> counts, colors, flags, intervals;
    QList<bool> enabled;
    QString hits, misses;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(Board &board)
{
    Snapshot s;
    for (int lane = 1; lane <= LaneCount; ++lane) {
        s.counts << board.tickCount(lane);
        s.colors << int(board.button(lane)->BackColor());
        s.flags << board.flag(lane)->Value();
        s.intervals << board.timer(lane)->Interval();
        s.enabled << board.timer(lane)->Enabled();
    }
    s.hits = board.hits();
    s.misses = board.misses();
    return s;
}

} // namespace

class StartUpTest : public QObject
{
    Q_OBJECT

private slots:
    void loadSeedsAndStopsEveryLane();
    void viaStartsEveryLane();
    void secondViaChangesNothing();
};

void StartUpTest::loadSeedsAndStopsEveryLane()
{
    Board board;
    QCOMPARE(board.random->seeds(), 1);
    for (int lane = 1; lane <= LaneCount; ++lane) {
        QCOMPARE(board.timer(lane)->Interval(), StartInterval);
        QVERIFY(!board.timer(lane)->Enabled());
        QVERIFY(!board.timer(lane)->isTicking());
        QCOMPARE(board.flag(lane)->Value(), 0);
        QCOMPARE(board.tickCount(lane), 0);
        QCOMPARE(board.button(lane)->BackColor(), lane == 6 ? IdleColor : FaceColor);
    }
    QCOMPARE(board.hits(), QString("0"));
    QCOMPARE(board.misses(), QString("0"));
}

void StartUpTest::viaStartsEveryLane()
{
    Board board;
    QTest::mouseClick(board.form.Command7, Qt::LeftButton);
    for (int lane = 1; lane <= LaneCount; ++lane) {
        QVERIFY(board.timer(lane)->Enabled());
        QVERIFY(board.timer(lane)->isTicking());
        QCOMPARE(board.timer(lane)->Interval(), StartInterval);
        QCOMPARE(board.tickCount(lane), 0);
    }
    QCOMPARE(board.random->draws(), 0);
}

void StartUpTest::secondViaChangesNothing()
{
    Board board;
    QTest::mouseClick(board.form.Command7, Qt::LeftButton);
    board.tick(1, 10);
    board.tick(2, 14);
    board.tick(3, 4);
    board.flag(5)->setValue(1);
    const Snapshot before = snapshot(board);

    QTest::mouseClick(board.form.Command7, Qt::LeftButton);
    QVERIFY(snapshot(board) == before);
}

RIFLESSI_TEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
