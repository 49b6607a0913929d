// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/TestMain.h"

#include "board/controls/Timer.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A lane's timer, and the times of its ticks.
struct TimedTimer
{
    TimedTimer()
    {
        QObject::connect(&timer, &Timer::tick, &timer, [this] { ticks.push_back(Clock::now()); });
    }

    // Runs the event loop until `count` ticks have come, or `timeout` has passed.
    bool waitForTicks(std::size_t count, std::chrono::milliseconds timeout)
    {
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto connection = QObject::connect(&timer, &Timer::tick, &loop, [&] {
            if (ticks.size() >= count)
                loop.quit();
        });
        guard.start(timeout);
        if (ticks.size() < count)
            loop.exec();
        QObject::disconnect(connection);
        return ticks.size() >= count;
    }

    // Runs the event loop for `span`; the ticks that came.
    std::size_t ticksWithin(std::chrono::milliseconds span)
    {
        const std::size_t before = ticks.size();
        QEventLoop loop;
        QTimer::singleShot(span, &loop, &QEventLoop::quit);
        loop.exec();
        return ticks.size() - before;
    }

    Timer timer;
    std::vector<Clock::time_point> ticks;
};

double milliseconds(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

} // namespace

// The lanes' ticks on the real clock: the spacing of ticks, and the promises
// a lane's timer keeps when the loop is late or the timer is stopped. These
// tests wait on the real clock.
class TimerTicksTest : public QObject
{
    Q_OBJECT

private slots:
    void spacing_data();
    void spacing();
    void lateLoopGetsOneTick();
    void stopAndRestartDropTheOldSetting();
};

void TimerTicksTest::spacing_data()
{
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("ticks");

    QTest::newRow("20 ticks at 100 ms") << 100 << 20;
    QTest::newRow("40 ticks at 10 ms") << 10 << 40;
}

// The gaps between ticks, the first counted from the arming: a wrong period,
// or a clock held to a coarse system tick, moves their median (a 10 ms
// interval gives 15.6 ms gaps on Windows' default tick; a 100 ms one
// alternates between 93.75 and 109.4 ms). The median, not the mean: a tick
// made late by a loaded machine lengthens one gap and shortens the next, and
// the last one late lengthens the mean by its lateness over the number of
// ticks.
void TimerTicksTest::spacing()
{
    QFETCH(int, intervalMs);
    QFETCH(int, ticks);

    TimedTimer timed;
    const auto interval = std::chrono::milliseconds(intervalMs);
    const auto armedAt = Clock::now();
    timed.timer.setInterval(intervalMs);
    QVERIFY(timed.waitForTicks(std::size_t(ticks), ticks * interval * 3 + 3s));
    timed.timer.setEnabled(false);

    std::vector<double> gaps;
    auto last = armedAt;
    for (int i = 0; i < ticks; ++i) {
        gaps.push_back(milliseconds(timed.ticks[std::size_t(i)] - last));
        last = timed.ticks[std::size_t(i)];
    }
    std::sort(gaps.begin(), gaps.end());
    const std::size_t half = gaps.size() / 2;
    const double median = gaps.size() % 2 ? gaps[half] : (gaps[half - 1] + gaps[half]) / 2;
    const QString figures = QStringLiteral("%1 ms: median gap %2 ms, "
                                           "shortest %3 ms, longest %4 ms")
                                .arg(intervalMs)
                                .arg(median, 0, 'f', 3)
                                .arg(gaps.front(), 0, 'f', 3)
                                .arg(gaps.back(), 0, 'f', 3);
    qInfo("%s", qPrintable(figures));
    QVERIFY2(std::abs(median - intervalMs) <= 1.0,
             qPrintable(figures + QLatin1String("; median off by over 1 ms")));
}

void TimerTicksTest::lateLoopGetsOneTick()
{
    TimedTimer timed;
    timed.timer.setInterval(30);
    // The event loop is held up for ten periods or more.
    std::this_thread::sleep_for(300ms);
    QCoreApplication::processEvents();
    QCOMPARE(timed.ticks.size(), std::size_t(1));
    // No burst follows to make up for the missed ones: within less than a
    // period, at most the one tick due in it.
    QVERIFY(timed.ticksWithin(25ms) <= 1);
    // And the timer goes on.
    QVERIFY(timed.waitForTicks(timed.ticks.size() + 3, 5s));
}

void TimerTicksTest::stopAndRestartDropTheOldSetting()
{
    TimedTimer timed;

    // Expired but not yet delivered when stopped.
    timed.timer.setInterval(10);
    std::this_thread::sleep_for(50ms);
    timed.timer.setEnabled(false);
    QVERIFY(!timed.timer.isTicking());
    QCOMPARE(timed.ticksWithin(300ms), std::size_t(0));

    // Expired but not yet delivered when armed again with a long period.
    timed.timer.setEnabled(true);
    timed.timer.setInterval(10);
    std::this_thread::sleep_for(50ms);
    timed.timer.setInterval(2000);
    QCOMPARE(timed.timer.clock().intervalAsDuration(), 2000ms);
    const auto remaining = timed.timer.clock().remainingTimeAsDuration();
    QVERIFY2(remaining > 1000ms && remaining <= 2000ms,
             qPrintable(QString::number(remaining.count())));
    QCOMPARE(timed.ticksWithin(300ms), std::size_t(0));

    // Armed again with a short period, it ticks.
    timed.timer.setInterval(20);
    QVERIFY(timed.waitForTicks(3, 5s));
}

RIFLESSI_TEST_MAIN(TimerTicksTest)
#include "TimerTicksTest.moc"
