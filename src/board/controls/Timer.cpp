// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/controls/Timer.h"

#include "board/clock/KernelClock.h"
#include "board/process/RuntimeError.h"

#include <chrono>

Timer::Timer(QObject *parent) : QObject(parent), clock_(new KernelClock(this))
{
    connect(clock_, &KernelClock::expired, this, &Timer::tick);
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
    if (!clock_->isValid())
        throw RuntimeError::internal(clock_->error());
    if (!enabled_ || interval_ == 0) {
        clock_->stop();
        return;
    }
    if (restart || !clock_->isActive())
        clock_->start(std::chrono::milliseconds(interval_));
}
