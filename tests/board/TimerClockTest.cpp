// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/Board.h"
#include "support/TestMain.h"

#include "board/form/ControlDeclaration.h"
#include "board/form/Form.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A window whose first timer cannot be set up: its declared interval is negative.
constexpr ControlDeclaration twoTimers[]{
    {ControlKind::Timer, "Timer1", "Clock", "", 0, 0, 0, 0, -1, FontChoice::Default, false,
     FaceColor, false, false, false, -1, true},
    {ControlKind::Timer, "Timer2", "Clock", "", 0, 0, 0, 0, -1, FontChoice::Default, false,
     FaceColor, false, false, false, 100, true},
};
constexpr FormDeclaration brokenTimerForm{"Clock", "Clock", 1500, 1500, false, twoTimers, 2};

} // namespace

// The timers' clock as it is armed, and the ticks it delivers. These
// tests wait on the real clock, briefly and with wide margins.
class TimerClockTest : public QObject
{
    Q_OBJECT

private slots:
    void arming_data();
    void arming();
    void intervalRestartsCountFromNow();
    void enablingRunningTimerKeepsItsCount();
    void ticksComeAtTheInterval();
    void missedExpiriesGiveOneTick();
    void disarmDropsPendingExpiry();
    void rearmedTimerTicksAgain();
    void ticksHeldWhileModalBoxIsOpen();
    void errorWhileBuildingIsReportedOnceAtLoad();
};

void TimerClockTest::arming_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("armedMs");

    QTest::newRow("enabled at 150 ms arms 150 ms") << 150 << true << 150;
    QTest::newRow("enabled at 1 ms arms 1 ms") << 1 << true << 1;
    QTest::newRow("interval 0 disarms") << 0 << true << 0;
    QTest::newRow("disabled disarms") << 150 << false << 0;
}

void TimerClockTest::arming()
{
    QFETCH(int, interval);
    QFETCH(bool, enabled);
    QFETCH(int, armedMs);

    Timer timer;
    timer.setInterval(500);
    timer.setInterval(interval);
    timer.setEnabled(enabled);

    const QTimer &clock = timer.clock();
    QCOMPARE(clock.isActive(), armedMs > 0);
    QCOMPARE(timer.isTicking(), armedMs > 0);
    if (armedMs > 0) {
        QCOMPARE(clock.intervalAsDuration(), std::chrono::milliseconds(armedMs));
        QVERIFY(clock.remainingTimeAsDuration() >= 0ms
                && clock.remainingTimeAsDuration() <= clock.intervalAsDuration());
    }
}

void TimerClockTest::intervalRestartsCountFromNow()
{
    Timer timer;
    timer.setInterval(10000);
    QTRY_VERIFY_WITH_TIMEOUT(timer.clock().remainingTimeAsDuration() <= 9000ms, 10000);

    // Setting the same interval again starts the count again (a second's
    // margin: the machine may stand still between the two calls).
    timer.setInterval(10000);
    QVERIFY(timer.clock().remainingTimeAsDuration() > 9000ms);
}

void TimerClockTest::enablingRunningTimerKeepsItsCount()
{
    Timer timer;
    timer.setInterval(10000);
    QTRY_VERIFY_WITH_TIMEOUT(timer.clock().remainingTimeAsDuration() <= 9700ms, 10000);

    timer.setEnabled(true);
    QVERIFY(timer.clock().remainingTimeAsDuration() <= 9700ms);
    QCOMPARE(timer.clock().intervalAsDuration(), 10000ms);
}

void TimerClockTest::ticksComeAtTheInterval()
{
    Timer timer;
    QSignalSpy ticks(&timer, &Timer::tick);
    timer.setInterval(20);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, 5000);

    // A longer interval: the next tick is not due for a good while.
    timer.setInterval(2000);
    ticks.clear();
    QVERIFY(!ticks.wait(300));
}

void TimerClockTest::missedExpiriesGiveOneTick()
{
    Timer timer;
    QSignalSpy ticks(&timer, &Timer::tick);
    timer.setInterval(30);
    // The event loop is held up for ten periods or more.
    std::this_thread::sleep_for(300ms);
    QCoreApplication::processEvents();
    QCOMPARE(ticks.count(), 1);
}

void TimerClockTest::disarmDropsPendingExpiry()
{
    Timer timer;
    QSignalSpy ticks(&timer, &Timer::tick);
    timer.setInterval(10);
    // Expired but not yet delivered when the timer is disabled.
    std::this_thread::sleep_for(50ms);
    timer.setEnabled(false);
    QVERIFY(!ticks.wait(300));
    QCOMPARE(ticks.count(), 0);
}

void TimerClockTest::rearmedTimerTicksAgain()
{
    Timer timer;
    QSignalSpy ticks(&timer, &Timer::tick);
    timer.setInterval(20);
    QVERIFY(ticks.wait(5000));
    timer.setInterval(0);
    ticks.clear();
    QVERIFY(!ticks.wait(300));

    timer.setInterval(20);
    QVERIFY(ticks.wait(5000));
    QCOMPARE(timer.clock().intervalAsDuration(), 20ms);
}

void TimerClockTest::ticksHeldWhileModalBoxIsOpen()
{
    Board board;
    Timer *timer = board.timer(2);
    int heldTicks = 0;
    qint16 countInBox = -1;
    board.toolkit.setMessageBox([&](const QString &, int, const QString &) -> int {
        // The box stays open until the lane's clock has ticked three times.
        QSignalSpy ticks(timer, &Timer::tick);
        if (!QTest::qWaitFor([&ticks] { return ticks.count() >= 3; }, 5000))
            return Toolkit::OkButton;
        heldTicks = int(ticks.count());
        countInBox = board.tickCount(2);
        return Toolkit::OkButton;
    });
    timer->setInterval(20);
    timer->setEnabled(true);

    board.toolkit.messageBox(QStringLiteral("Pausa"), 0, QStringLiteral("Form1"));
    QVERIFY(heldTicks >= 3);
    QCOMPARE(countInBox, 0);

    // Once the box is closed, the clock's ticks reach the lane again.
    QTRY_VERIFY_WITH_TIMEOUT(board.tickCount(2) > 0, 5000);
}

void TimerClockTest::errorWhileBuildingIsReportedOnceAtLoad()
{
    // The path a timer without a clock takes when the window is built: the
    // error raised by a control's setup is kept and reported by the Load event.
    auto &toolkit = *qobject_cast<Toolkit *>(QCoreApplication::instance());
    QList<QString> prompts;
    QList<int> styles;
    std::optional<int> endedWith;
    toolkit.setMessageBox([&](const QString &prompt, int style, const QString &) {
        prompts.append(prompt);
        styles.append(style);
        return Toolkit::OkButton;
    });
    toolkit.setEnding([&](int status) { endedWith = status; });
    toolkit.resetEnd();

    Form form(toolkit, brokenTimerForm);
    // Every declared control is there all the same.
    QVERIFY(form.findChild<Timer *>(QStringLiteral("Timer1")));
    QVERIFY(form.findChild<Timer *>(QStringLiteral("Timer2")));

    QCOMPARE(toolkit.run(form), 1);
    QCOMPARE(endedWith, std::optional<int>(1));
    QCOMPARE(prompts.size(), 1);
    QCOMPARE(styles.first(), int(Toolkit::Critical));
    QVERIFY(!form.isVisible());

    toolkit.setMessageBox(nullptr);
    toolkit.setEnding(nullptr);
    toolkit.resetEnd();
}

RIFLESSI_TEST_MAIN(TimerClockTest)
#include "TimerClockTest.moc"
