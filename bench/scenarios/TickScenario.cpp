// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "scenarios/TickScenario.h"

#include "floors/ReferenceTicks.h"
#include "measure/CpuContention.h"
#include "measure/LaneGaps.h"
#include "measure/Milliseconds.h"
#include "measure/Report.h"
#include "measure/Samples.h"
#include "measure/StallMonitor.h"
#include "measure/TickMeter.h"
#include "runner/BenchOptions.h"

#include "board/controls/CommandButton.h"
#include "board/controls/Timer.h"
#include "board/form/Toolkit.h"
#include "play/Constants.h"
#include "play/Form1.h"
#include "play/LaneTable.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <vector>

// Times how far the lanes' real ticks stray from the intervals requested, then replays the same
// intervals on precise QTimers for comparison. A click starts the game, and one event loop runs
// while the TickMeter gathers gaps, until enough ticks have come, the game has ended or the guard
// fires. The lanes' timers are then stopped, so the second run has no competition from them. That
// run takes its schedules and its tick count from the first run's gaps, so the order of the two
// cannot be swapped. describeOutsideStalls adds a second reading for each run, without the gaps a
// machine stall touched.
void TickScenario::measure(Report &report)
{
    TickMeter meter(game_.form);
    QEventLoop loop;
    QObject::connect(&meter, &TickMeter::ticked, &loop, [this, &loop](int total) {
        if (total >= game_.options.ticks || game_.toolkit.hasEnded())
            loop.quit();
    });
    // A lane ticks at least every 199 ms; the guard only ends a run whose ticks stopped.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The average wait per tick with all lanes running, doubled, and never under a minute. With
    // six lanes, 3000 ticks give 3000 * 200 / 6 * 2 = 200000 ms, while 600 ticks give 40000 and so
    // use 60000.
    const int guardMs = std::max(60000, game_.options.ticks * 200 / LaneCount * 2);

    // A real click on "Via", through the window.
    const QPoint via
        = game_.form.Command7->mapTo(&game_.form, game_.form.Command7->rect().center());
    QTest::mouseClick(game_.form.windowHandle(), Qt::LeftButton, Qt::NoModifier, via);
    // Without a running timer the loop would only wait for the guard, so it is skipped. The code
    // below then meets empty samples and reports its figures without a value.
    if (!game_.form.Timer1->isTicking()) {
        report.addNote(QStringLiteral("the click on \"Via\" started no timer"));
    } else {
        meter.reset();
        guard.start(guardMs);
        // Contention and stalls are first read right before the loop, so that they cover the same
        // span as the ticks.
        const CpuContention before = CpuContention::read();
        const StallMonitor stalls;
        loop.exec();
        report.addDetail(QStringLiteral("during the ticks"),
                         CpuContention::describe(before, CpuContention::read()));
        report.addDetail(QStringLiteral("machine stalls during the ticks"), stalls.describe());
        describeOutsideStalls(report, QStringLiteral("tick |dev| outside stalls, mean / p99"),
                              meter.gaps(), stalls);
    }
    for (const Lane &lane : LaneTable)
        (game_.form.*lane.timer)->setEnabled(false);
    game_.endedDuring(report, QStringLiteral("the ticks"));

    const LaneGaps &gaps = meter.gaps();
    const Samples &deviations = gaps.deviations();
    // With no gap timed there is no mean or percentile, and the figures get nullopt instead of a
    // misleading zero.
    const bool measured = deviations.count() > 0;
    report.addFigure(
        QStringLiteral("tick_dev_mean_ms"), QStringLiteral("tick |actual - requested|, mean"),
        measured ? std::optional(deviations.mean()) : std::nullopt, QStringLiteral("ms"), 0.1, 3);
    report.addFigure(QStringLiteral("tick_dev_p99_ms"),
                     QStringLiteral("tick |actual - requested|, p99"),
                     measured ? std::optional(deviations.percentile(99)) : std::nullopt,
                     QStringLiteral("ms"), 1, 3);
    report.addDetail(QStringLiteral("tick gaps timed"),
                     QStringLiteral("%1 on %2 lanes, requested %3 ms on average")
                         .arg(deviations.count())
                         .arg(gaps.lanesTicked())
                         .arg(gaps.requested().mean(), 0, 'f', 1));
    // These keep their sign, so early and late ticks cancel out: gaps 2 ms early and 3 ms late
    // have a mean of +0.5 here but 2.5 in the absolute figures above.
    report.addDetail(QStringLiteral("tick actual - requested"),
                     QStringLiteral("mean %1, median %2, max |dev| %3")
                         .arg(milliseconds(gaps.lateness().mean()),
                              milliseconds(gaps.lateness().median()),
                              milliseconds(deviations.max())));
    if (deviations.count() < game_.options.ticks)
        report.addNote(QStringLiteral("only %1 of %2 tick gaps were timed")
                           .arg(deviations.count())
                           .arg(game_.options.ticks));

    // The same schedule on Qt's precise timers, right after.
    std::optional<double> ratio;
    if (measured) {
        // Lanes count from 1 and the array from 0. at() throws if LaneCount ever outgrows the six
        // entries.
        std::array<std::vector<qint32>, 6> schedules;
        for (int lane = 1; lane <= LaneCount; ++lane)
            schedules.at(std::size_t(lane - 1)) = gaps.schedule(lane);
        ReferenceTicks reference(schedules);
        QEventLoop referenceLoop;
        // Stops at as many ticks as the game had gaps, or sooner if the schedules run out, so both
        // means rest on similar amounts of data.
        QObject::connect(&reference, &ReferenceTicks::ticked, &referenceLoop, [&](int total) {
            if (total >= deviations.count() || reference.isDone())
                referenceLoop.quit();
        });
        QObject::connect(&guard, &QTimer::timeout, &referenceLoop, &QEventLoop::quit);
        const CpuContention before = CpuContention::read();
        const StallMonitor stalls;
        // Starting the guard again restarts its full time, whatever the first run left of it.
        guard.start(guardMs);
        reference.start();
        referenceLoop.exec();
        reference.stop();
        const Samples &qtimer = reference.gaps().deviations();
        // A mean of zero cannot divide. Otherwise 0.30 ms in the game against 0.25 ms here gives a
        // ratio of 1.2.
        if (qtimer.count() > 0 && qtimer.mean() > 0)
            ratio = deviations.mean() / qtimer.mean();
        report.addDetail(QStringLiteral("QTimer (precise), same schedule"),
                         QStringLiteral("|dev| mean %1, p99 %2 (%3 gaps)")
                             .arg(milliseconds(qtimer.mean()), milliseconds(qtimer.percentile(99)))
                             .arg(qtimer.count()));
        report.addDetail(QStringLiteral("during the QTimer ticks"),
                         CpuContention::describe(before, CpuContention::read()));
        report.addDetail(QStringLiteral("machine stalls during the QTimer ticks"),
                         stalls.describe());
        describeOutsideStalls(report, QStringLiteral("QTimer |dev| outside stalls, mean / p99"),
                              reference.gaps(), stalls);
    }
    report.addFigure(QStringLiteral("tick_dev_ratio_qtimer"),
                     QStringLiteral("tick |dev| mean / precise QTimer's"), ratio, QString(), 0.4,
                     3);
}

void TickScenario::describeOutsideStalls(Report &report, const QString &label, const LaneGaps &gaps,
                                         const StallMonitor &stalls)
{
    const Samples clean = gaps.deviationsOutside(stalls.stalls());
    // When stalls touched every gap nothing is left to average, and the detail is left out.
    if (clean.count() > 0)
        report.addDetail(label,
                         QStringLiteral("%1 / %2 (%3 of %4 gaps)")
                             .arg(milliseconds(clean.mean()), milliseconds(clean.percentile(99)))
                             .arg(clean.count())
                             .arg(gaps.count()));
}
