// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/Board.h"
#include "support/ScriptedRandom.h"
#include "support/TestMain.h"

#include "play/Constants.h"

#include <QApplication>
#include <QTest>

namespace {

// Everything a click on "Via" must leave alone.
struct Snapshot
{
    // Each list holds one entry per lane, in lane order.
    QList<int> counts, colors, flags, intervals;
    QList<bool> enabled;
    QString hits, misses;
    // The defaulted comparison covers each member, so a field added here is compared as soon as
    // snapshot() fills it.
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

// Presses "Via" as the player can: a mouse click, or Tab from the first focus
// until "Via" has it and then Space. Either way "Via" holds the focus after.
void pressVia(Board &board, const QString &how)
{
    QWidget *via = board.form.Command7;
    if (how == "click") {
        QTest::mouseClick(via, Qt::LeftButton);
    } else {
        // The limit of 16 keeps the loop finite if Tab never reaches the button; the focus check
        // at the end then fails. On a second press the button already has the focus, so no Tab is
        // sent.
        for (int tabs = 0; tabs < 16 && QApplication::focusWidget() != via; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(via, Qt::Key_Space);
    }
    QCOMPARE(QApplication::focusWidget(), via);
}

// Key clicks go to the focus widget, and there is none until the window is active, hence the wait.
// Check6 is where the Tab walk in pressVia() starts.
void showActive(Board &board)
{
    board.form.open();
    QApplication::setActiveWindow(&board.form);
    QVERIFY(QTest::qWaitForWindowActive(&board.form));
    QCOMPARE(QApplication::focusWidget(), board.form.Check6);
}

// Shared by both data slots, so each of those tests runs once per way of pressing.
void addWaysToPressVia()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse click") << "click";
    QTest::newRow("Space on the focused button") << "space";
}

} // namespace

class StartUpTest : public QObject
{
    Q_OBJECT

private slots:
    void loadSeedsAndStopsEveryLane();
    void viaStartsEveryLane_data() { addWaysToPressVia(); }
    void viaStartsEveryLane();
    void secondViaChangesNothing_data() { addWaysToPressVia(); }
    void secondViaChangesNothing();
};

// The Board constructor has already loaded the form, so these checks read the state that loading
// leaves behind.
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
        // Lane 6 alone starts in idle grey, which is why its key counts before the start.
        QCOMPARE(board.button(lane)->BackColor(), lane == 6 ? IdleColor : FaceColor);
    }
    QCOMPARE(board.hits(), QString("0"));
    QCOMPARE(board.misses(), QString("0"));
}

void StartUpTest::viaStartsEveryLane()
{
    QFETCH(QString, how);
    Board board;
    showActive(board);
    pressVia(board, how);
    for (int lane = 1; lane <= LaneCount; ++lane) {
        QVERIFY(board.timer(lane)->Enabled());
        QVERIFY(board.timer(lane)->isTicking());
        QCOMPARE(board.timer(lane)->Interval(), StartInterval);
        QCOMPARE(board.tickCount(lane), 0);
    }
    // Starting keeps the preset interval and draws no random one.
    QCOMPARE(board.random->draws(), 0);
}

void StartUpTest::secondViaChangesNothing()
{
    QFETCH(QString, how);
    Board board;
    showActive(board);
    pressVia(board, how);
    // Puts the lanes in different states, so that a restart would show: lane 1 is lit at count 10,
    // lane 2 has timed out once and has a miss and a new interval, lane 3 is partway at 4, and
    // lane 5 has its flag raised.
    board.tick(1, 10);
    board.tick(2, 14);
    board.tick(3, 4);
    board.flag(5)->setValue(1);
    const Snapshot before = snapshot(board);

    pressVia(board, how);
    QVERIFY(snapshot(board) == before);
}

RIFLESSI_TEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
