// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

// riflessi-clock-bench: the lanes' timers (Timer) beside bare Qt precise
// timers, on the same schedules, on the platform it runs on (built for
// Windows, it runs under Wine too). It reports figures; it never fails on a
// time. Beside each, the ticks that one clock delivers at once after the event
// loop was held up for ten periods.
//
//   riflessi-clock-bench [--seconds N]    (default 20 per clock)

#include "ClockRun.h"

#include "board/controls/Timer.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <thread>

namespace {

struct Figures
{
    std::size_t gaps = 0;
    double mean = 0, median = 0, p99 = 0, max = 0;
};

Figures summarise(std::vector<double> values)
{
    Figures f;
    f.gaps = values.size();
    if (values.empty())
        return f;
    std::sort(values.begin(), values.end());
    f.mean = std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
    f.median = values[values.size() / 2];
    f.p99 = values[std::min(values.size() - 1, values.size() * 99 / 100)];
    f.max = values.back();
    return f;
}

// Runs `run`'s schedule on its clocks for `seconds`.
Figures measure(ClockRun &run, int seconds)
{
    run.start();
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    run.stop();
    return summarise(run.deviationsMs());
}

// Ticks delivered by one pass of the event loop after it was held up for ten
// periods of 30 ms: 1 is the lanes' promise, more is a burst of late ones.
// `arm` starts the clock with a period, and stops it at 0.
template <typename Clock, typename Signal, typename Arm>
int ticksAfterStall(Clock &clock, Signal signal, Arm arm)
{
    int ticks = 0;
    QObject::connect(&clock, signal, qApp, [&ticks] { ++ticks; });
    arm(std::chrono::milliseconds(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QCoreApplication::processEvents();
    arm(std::chrono::milliseconds(0));
    return ticks;
}

struct Row
{
    QString clock;
    Figures lanes;
    int afterStall = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int seconds = 20;
    const QStringList arguments = app.arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--seconds"));
    if (at > 0 && at + 1 < arguments.size())
        seconds = std::max(1, arguments.at(at + 1).toInt());
    constexpr unsigned seed = 20261213;
    std::vector<Row> rows;

    // The lanes' timers.
    std::vector<std::unique_ptr<Timer>> lanes;
    ClockRun run(seed, [&](int lane, std::chrono::milliseconds period) {
        lanes[lane]->setInterval(qint32(period.count()));
    });
    for (int lane = 0; lane < 6; ++lane) {
        lanes.push_back(std::make_unique<Timer>());
        QObject::connect(lanes.back().get(), &Timer::tick, &run, [&run, lane] { run.tick(lane); });
    }
    Row row{QStringLiteral("Timer (the lanes')"), measure(run, seconds)};
    Timer stalledLane;
    row.afterStall = ticksAfterStall(stalledLane, &Timer::tick, [&](auto period) {
        stalledLane.setInterval(qint32(period.count()));
    });
    rows.push_back(row);

    // Qt's repeating precise timers, restarted from now on each new interval.
    std::vector<std::unique_ptr<QTimer>> timers;
    ClockRun qtRun(seed, [&](int lane, std::chrono::milliseconds period) {
        if (period.count() == 0)
            timers[lane]->stop();
        else
            timers[lane]->start(period);
    });
    for (int lane = 0; lane < 6; ++lane) {
        timers.push_back(std::make_unique<QTimer>());
        timers.back()->setTimerType(Qt::PreciseTimer);
        QObject::connect(timers.back().get(), &QTimer::timeout, &qtRun,
                         [&qtRun, lane] { qtRun.tick(lane); });
    }
    Row qtRow{QStringLiteral("QTimer (precise)"), measure(qtRun, seconds)};
    QTimer stalled;
    stalled.setTimerType(Qt::PreciseTimer);
    qtRow.afterStall = ticksAfterStall(stalled, &QTimer::timeout, [&](auto period) {
        if (period.count() == 0)
            stalled.stop();
        else
            stalled.start(period);
    });
    rows.push_back(qtRow);

    std::printf("%-26s %8s %10s %10s %10s %10s %12s\n", "clock (6 lanes)", "gaps", "mean ms",
                "median ms", "p99 ms", "max ms", "after stall");
    for (const Row &row : rows)
        std::printf("%-26s %8zu %10.3f %10.3f %10.3f %10.3f %12d\n", qPrintable(row.clock),
                    row.lanes.gaps, row.lanes.mean, row.lanes.median, row.lanes.p99, row.lanes.max,
                    row.afterStall);
    // The figures of the lanes' timers, then Qt's.
    const Figures &kernel = rows.front().lanes;
    const Figures &qt = rows.back().lanes;
    std::printf("{\"clock_dev_mean_ms\":%.4f,\"clock_dev_p99_ms\":%.4f,"
                "\"qtimer_dev_mean_ms\":%.4f,\"qtimer_dev_p99_ms\":%.4f,"
                "\"clock_gaps\":%zu,\"qtimer_gaps\":%zu}\n",
                kernel.mean, kernel.p99, qt.mean, qt.p99, kernel.gaps, qt.gaps);
    const bool everyClockTicked
        = std::all_of(rows.begin(), rows.end(), [](const Row &row) { return row.lanes.gaps > 0; });
    return everyClockTicked ? 0 : 1;
}
