#include "board/Timer.h"

#include "board/RuntimeError.h"

Timer::Timer(QObject *parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Timer::tick);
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
    if (!enabled_ || interval_ == 0) {
        timer_.stop();
        return;
    }
    if (restart || !timer_.isActive())
        timer_.start(interval_);
}
