// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/clock/KernelClock.h"
#include "board/clock/KernelClockPaths.h"

#include <QTimer>

#include <algorithm>

// On Windows the lanes tick on Qt's precise timer. Qt arms it with
// timeSetEvent at 1 ms resolution, periodic, for any interval, and posts one
// timer event a callback; a timer event already waiting for the same timer
// is dropped, so a loop that was held up gets one tick, not a burst.

namespace {

constexpr QLatin1String Precise("qtimer");

} // namespace

struct KernelClock::Native
{
    QTimer timer;
};

KernelClock::KernelClock(QObject *parent) : QObject(parent), native_(std::make_unique<Native>())
{
    native_->timer.setTimerType(Qt::PreciseTimer);
    connect(&native_->timer, &QTimer::timeout, this, &KernelClock::expired);
}

KernelClock::~KernelClock() = default;

bool KernelClock::isValid() const
{
    return true;
}

void KernelClock::arm(std::chrono::nanoseconds period)
{
    // Stopping or restarting drops a timer event already posted for the old
    // setting.
    if (period == std::chrono::nanoseconds::zero())
        native_->timer.stop();
    else
        native_->timer.start(std::chrono::duration_cast<std::chrono::milliseconds>(period));
}

KernelClock::Setting KernelClock::setting() const
{
    const QTimer &timer = native_->timer;
    if (!timer.isActive())
        return {};
    return {timer.intervalAsDuration(),
            std::max(timer.remainingTimeAsDuration(), std::chrono::milliseconds::zero())};
}

QStringList KernelClockPaths::all()
{
    return {Precise};
}

QString KernelClockPaths::of(const KernelClock &)
{
    return Precise;
}

bool KernelClockPaths::force(KernelClock &clock, const QString &path)
{
    clock.stop();
    return all().contains(path);
}
