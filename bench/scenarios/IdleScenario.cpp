// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "scenarios/IdleScenario.h"

#include "measure/Report.h"
#include "measure/WakeupCounter.h"
#include "runner/BenchOptions.h"

#include <QEventLoop>
#include <QTimer>

// Runs an event loop for idleMs with a WakeupCounter on, then reports the counted events as a
// figure with the goal 0, and the loop's wake-ups and the receivers as details.
void IdleScenario::measure(Report &report) const
{
    // The wait is ended by a timer of our own, whose one event is not counted.
    QEventLoop loop;
    QTimer stopper;
    stopper.setSingleShot(true);
    QObject::connect(&stopper, &QTimer::timeout, &loop, &QEventLoop::quit);
    WakeupCounter counter;
    // The counter starts before the timer and stops as soon as the loop returns, so it covers the
    // whole wait. `stopper` is passed in because its own timeout would otherwise bring the count
    // to at least 1 and miss the goal.
    counter.start(&stopper);
    stopper.start(options_.idleMs);
    loop.exec();
    counter.stop();

    // The label turns 5000 ms into "5 s" and 500 ms into "0.5 s".
    report.addFigure(QStringLiteral("idle_wakeups"),
                     QStringLiteral("clock events, %1 s before \"Via\"")
                         .arg(options_.idleMs / 1000.0, 0, 'g', 3),
                     counter.timerEvents(), QString(), 0, 0);
    report.addDetail(QStringLiteral("clock events counted"),
                     QStringLiteral("timer events and socket-notifier activations"));
    report.addDetail(QStringLiteral("event loop wake-ups while idle"),
                     QStringLiteral("%1, of which the wait itself makes 2 (its start and its end)")
                         .arg(counter.loopWakeups()));
    for (auto it = counter.receivers().cbegin(); it != counter.receivers().cend(); ++it)
        report.addDetail(QStringLiteral("  clock events to"),
                         QStringLiteral("%1: %2").arg(it.key()).arg(it.value()));
}
