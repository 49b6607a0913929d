// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "measure/Samples.h"
#include "measure/TimeSpan.h"

#include <QtGlobal>

#include <array>
#include <vector>

// The gaps between the ticks of six lanes, each compared with the interval
// that was in force when the tick that opened it had been handled.
class LaneGaps
{
public:
    // A lane ticked at `now` (ns, monotonic); its next gap should last
    // `nextRequested` ms. A lane's first tick opens its first gap.
    void tick(int lane, qint64 now, qint32 nextRequested);

    int count() const { return deviations_.count(); }
    int lanesTicked() const;
    // |actual - requested| in ms, and actual - requested in ms (late is positive).
    const Samples &deviations() const { return deviations_; }
    const Samples &lateness() const { return lateness_; }
    // Interval requested for each timed gap, ms.
    const Samples &requested() const { return requested_; }
    // The requested intervals of a lane's gaps, in order.
    std::vector<qint32> schedule(int lane) const;

    // |actual - requested| of the gaps that no stall touched. A stall delays
    // the tick that ends a gap; a periodic timer then keeps to its schedule,
    // so the lane's next gap comes short by as much: both are left out.
    Samples deviationsOutside(const std::vector<TimeSpan> &stalls) const;

private:
    struct LaneClock
    {
        qint64 lastTick = -1; // ns, monotonic; -1 before the lane's first tick
        qint32 requested = 0;
        int ticks = 0;
    };

    struct Gap
    {
        int lane;
        TimeSpan span;
        qint32 requested; // ms
        double deviation; // ms
    };

    std::array<LaneClock, 6> lanes_{};
    Samples deviations_;
    Samples lateness_;
    Samples requested_;
    std::vector<Gap> gaps_;
};
