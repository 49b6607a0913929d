// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/controls/Timer.h"

#include "board/process/RuntimeError.h"

#include <QTimer>

#include <chrono>

// Qt's precise timer. On Linux Qt keeps its schedule to the nanosecond and
// waits for it in whole milliseconds, rounded up: a tick comes up to 1 ms
// late, never early, and the lateness does not add up; a timer overdue by a
// period or more ticks once and is due again a period later. On Windows Qt
// arms it with timeSetEvent (periodic, 1 ms resolution) and drops a timer
// event posted while one for the same timer waits. Either way a loop held up
// gets one tick.
Timer::Timer(QObject *parent) : QObject(parent), clock_(new QTimer(this))
{
    clock_->setTimerType(Qt::PreciseTimer);
    connect(clock_, &QTimer::timeout, this, &Timer::tick);
}

bool Timer::isTicking() const
{
    return clock_->isActive();
}

void Timer::setEnabled(bool enabled)
{
    // Enabling a running timer leaves its current interval running.
    enabled_ = enabled;
    apply(false);
}

void Timer::setInterval(qint32 milliseconds)
{
    if (milliseconds < 0)
        throw RuntimeError::invalidPropertyValue(
            QStringLiteral("timer Interval %1").arg(milliseconds));
    interval_ = milliseconds;
    // Later ticks come at the new interval, counted from now.
    apply(true);
}

void Timer::apply(bool restart)
{
    // Stopping or starting again forgets a tick of the old setting not yet
    // delivered.
    if (!enabled_ || interval_ == 0) {
        clock_->stop();
        return;
    }
    if (restart || !clock_->isActive())
        clock_->start(std::chrono::milliseconds(interval_));
}
