// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "floors/ReferenceTicks.h"

#include "measure/MonotonicClock.h"

#include <algorithm>

// Six precise timers play one list of intervals each, and every timeout hands its time and the
// next interval to gaps_. A lane with n intervals ticks n + 1 times, as the first tick only opens
// a gap. Lanes are numbered from 1, the arrays from 0.
ReferenceTicks::ReferenceTicks(std::array<std::vector<qint32>, 6> schedules, QObject *parent)
    : QObject(parent), schedules_(std::move(schedules))
{
    for (int lane = 1; lane <= 6; ++lane) {
        QTimer &timer = timers_.at(std::size_t(lane - 1));
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, this, [this, lane] { onTimeout(lane); });
    }
}

void ReferenceTicks::start()
{
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        // A lane with an empty schedule never starts, so isDone() does not wait for it.
        if (!schedules_[i].empty())
            timers_[i].start(schedules_[i].front());
    }
}

void ReferenceTicks::stop()
{
    for (QTimer &timer : timers_)
        timer.stop();
}

bool ReferenceTicks::isDone() const
{
    return std::none_of(timers_.begin(), timers_.end(),
                        [](const QTimer &timer) { return timer.isActive(); });
}

void ReferenceTicks::onTimeout(int lane)
{
    const qint64 now = monotonicNs();
    const std::size_t i = std::size_t(lane - 1);
    const std::vector<qint32> &schedule = schedules_[i];
    // The first tick opens the first gap; each later one closes a gap.
    const int before = gaps_.count();
    if (opened_[i])
        ++gapsDone_[i];
    opened_[i] = true;
    // With the schedule {30, 50}, the first tick announces 30, the second 50, and the third closes
    // the last gap and stops the timer.
    if (gapsDone_[i] >= schedule.size()) {
        gaps_.tick(lane, now, 0);
        timers_[i].stop();
    } else {
        const qint32 next = schedule[gapsDone_[i]];
        gaps_.tick(lane, now, next);
        // An unchanged interval leaves the repeating timer running, as start() would count afresh
        // from now.
        if (next != timers_[i].interval())
            timers_[i].start(next);
    }
    if (gaps_.count() > before)
        emit ticked(gaps_.count());
}
