// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

// riflessi-clock-bench: the lanes' kernel clock beside Qt's precise timers,
// on the same schedules, on the platform it runs on (built for Windows, it
// runs under Wine too). It reports figures; it never fails on a time.
//
//   riflessi-clock-bench [--seconds N]    (default 20 per clock)

#include "ClockRun.h"

#include "board/KernelClock.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>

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

    // The game's clock.
    std::vector<std::unique_ptr<KernelClock>> clocks;
    ClockRun kernelRun(seed, [&](int lane, std::chrono::milliseconds period) {
        if (period.count() == 0)
            clocks[lane]->stop();
        else
            clocks[lane]->start(period);
    });
    for (int lane = 0; lane < 6; ++lane) {
        clocks.push_back(std::make_unique<KernelClock>());
        if (!clocks.back()->isValid()) {
            std::fprintf(stderr, "riflessi-clock-bench: %s\n", qPrintable(clocks.back()->error()));
            return 1;
        }
        QObject::connect(clocks.back().get(), &KernelClock::expired, &kernelRun,
                         [&kernelRun, lane] { kernelRun.tick(lane); });
    }
    const Figures kernel = measure(kernelRun, seconds);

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
    const Figures qt = measure(qtRun, seconds);

    std::printf("%-26s %8s %10s %10s %10s %10s\n", "clock (6 lanes)", "gaps", "mean ms",
                "median ms", "p99 ms", "max ms");
    for (const auto &[name, f] :
         {std::pair{"KernelClock", kernel}, std::pair{"QTimer (precise)", qt}})
        std::printf("%-26s %8zu %10.3f %10.3f %10.3f %10.3f\n", name, f.gaps, f.mean, f.median,
                    f.p99, f.max);
    std::printf("{\"clock_dev_mean_ms\":%.4f,\"clock_dev_p99_ms\":%.4f,"
                "\"qtimer_dev_mean_ms\":%.4f,\"qtimer_dev_p99_ms\":%.4f,"
                "\"clock_gaps\":%zu,\"qtimer_gaps\":%zu}\n",
                kernel.mean, kernel.p99, qt.mean, qt.p99, kernel.gaps, qt.gaps);
    return kernel.gaps > 0 && qt.gaps > 0 ? 0 : 1;
}
