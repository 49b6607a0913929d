// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/TestMain.h"

#include "board/clock/KernelClock.h"
#include "board/clock/KernelClockPaths.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A clock forced onto one of its platform's paths, and the times of its ticks.
struct ForcedClock
{
    explicit ForcedClock(const QString &path) : clock(std::make_unique<KernelClock>())
    {
        forced = KernelClockPaths::force(*clock, path);
        QObject::connect(clock.get(), &KernelClock::expired, clock.get(),
                         [this] { ticks.push_back(Clock::now()); });
    }

    // Runs the event loop until `count` ticks have come, or `timeout` has passed.
    bool waitForTicks(std::size_t count, std::chrono::milliseconds timeout)
    {
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto connection = QObject::connect(clock.get(), &KernelClock::expired, &loop, [&] {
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

    std::unique_ptr<KernelClock> clock;
    std::vector<Clock::time_point> ticks;
    bool forced = false;
};

double milliseconds(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

void addPathRows()
{
    QTest::addColumn<QString>("path");
    for (const QString &path : KernelClockPaths::all())
        QTest::newRow(qPrintable(path)) << path;
}

} // namespace

// Each way the platform's clock can keep time, forced on whatever system the
// tests run on: the spacing of its ticks, and the promises every path keeps.
// These tests wait on the real clock.
class ClockPathTest : public QObject
{
    Q_OBJECT

private slots:
    void spacing_data();
    void spacing();
    void lateLoopGetsOneTick_data() { addPathRows(); }
    void lateLoopGetsOneTick();
    void stopAndRestartDropTheOldSetting_data() { addPathRows(); }
    void stopAndRestartDropTheOldSetting();
};

void ClockPathTest::spacing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("ticks");

    for (const QString &path : KernelClockPaths::all()) {
        QTest::addRow("%s: 20 ticks at 100 ms", qPrintable(path)) << path << 100 << 20;
        QTest::addRow("%s: 40 ticks at 10 ms", qPrintable(path)) << path << 10 << 40;
    }
}

// The gaps between ticks, the first counted from the arming: a wrong period,
// or a clock held to the system's 15.6 ms tick, moves their median (a 10 ms
// interval gives 15.6 ms gaps on such a tick; a 100 ms one alternates between
// 93.75 and 109.4 ms). The median, not the mean: a tick made late by a loaded
// machine lengthens one gap and shortens the next, and the last one late
// lengthens the mean by its lateness over the number of ticks.
void ClockPathTest::spacing()
{
    QFETCH(QString, path);
    QFETCH(int, intervalMs);
    QFETCH(int, ticks);

    ForcedClock forced(path);
    QVERIFY(forced.forced);
    const auto interval = std::chrono::milliseconds(intervalMs);
    const auto armedAt = Clock::now();
    forced.clock->start(interval);
    QVERIFY(forced.waitForTicks(std::size_t(ticks), ticks * interval * 3 + 3s));
    forced.clock->stop();
    QCOMPARE(KernelClockPaths::of(*forced.clock), path);

    std::vector<double> gaps;
    auto last = armedAt;
    for (int i = 0; i < ticks; ++i) {
        gaps.push_back(milliseconds(forced.ticks[std::size_t(i)] - last));
        last = forced.ticks[std::size_t(i)];
    }
    std::sort(gaps.begin(), gaps.end());
    const std::size_t half = gaps.size() / 2;
    const double median = gaps.size() % 2 ? gaps[half] : (gaps[half - 1] + gaps[half]) / 2;
    const QString figures = QStringLiteral("%1 at %2 ms: median gap %3 ms, "
                                           "shortest %4 ms, longest %5 ms")
                                .arg(path)
                                .arg(intervalMs)
                                .arg(median, 0, 'f', 3)
                                .arg(gaps.front(), 0, 'f', 3)
                                .arg(gaps.back(), 0, 'f', 3);
    qInfo("%s", qPrintable(figures));
    QVERIFY2(std::abs(median - intervalMs) <= 1.0,
             qPrintable(figures + QLatin1String("; median off by over 1 ms")));
}

void ClockPathTest::lateLoopGetsOneTick()
{
    QFETCH(QString, path);

    ForcedClock forced(path);
    QVERIFY(forced.forced);
    forced.clock->start(30ms);
    // The event loop is held up for ten periods or more.
    std::this_thread::sleep_for(300ms);
    QCoreApplication::processEvents();
    QCOMPARE(forced.ticks.size(), std::size_t(1));
    // No burst follows to make up for the missed ones: within less than a
    // period, at most the one tick due in it.
    QVERIFY(forced.ticksWithin(25ms) <= 1);
    // And the clock goes on.
    QVERIFY(forced.waitForTicks(forced.ticks.size() + 3, 5s));
    QCOMPARE(KernelClockPaths::of(*forced.clock), path);
}

void ClockPathTest::stopAndRestartDropTheOldSetting()
{
    QFETCH(QString, path);

    ForcedClock forced(path);
    QVERIFY(forced.forced);

    // Expired but not yet delivered when stopped.
    forced.clock->start(10ms);
    std::this_thread::sleep_for(50ms);
    forced.clock->stop();
    QCOMPARE(forced.clock->setting().period, 0ns);
    QCOMPARE(forced.clock->setting().remaining, 0ns);
    QCOMPARE(forced.ticksWithin(300ms), std::size_t(0));

    // Expired but not yet delivered when armed again with a long period.
    forced.clock->start(10ms);
    std::this_thread::sleep_for(50ms);
    forced.clock->start(2000ms);
    const KernelClock::Setting setting = forced.clock->setting();
    QCOMPARE(setting.period, 2000ms);
    QVERIFY(setting.remaining > 1000ms && setting.remaining <= 2000ms);
    QCOMPARE(forced.ticksWithin(300ms), std::size_t(0));

    // Armed again with a short period, it ticks.
    forced.clock->start(20ms);
    QVERIFY(forced.waitForTicks(3, 5s));
    QCOMPARE(KernelClockPaths::of(*forced.clock), path);
}

RIFLESSI_TEST_MAIN(ClockPathTest)
#include "ClockPathTest.moc"
