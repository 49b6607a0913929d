// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "measure/LaneGaps.h"

#include "measure/MonotonicClock.h"

#include <algorithm>
#include <cmath>

// Turns each lane's ticks into timed gaps and sums them up. A tick closes the gap that the lane's
// previous tick opened, judging it by the interval stored then, and only afterwards stores its own
// time and interval for the next one. Lanes count from 1 to 6, and at() throws for others. Gaps of
// all lanes share one list in order of closing, which the later queries filter by lane.
void LaneGaps::tick(int lane, qint64 now, qint32 nextRequested)
{
    LaneClock &clock = lanes_.at(std::size_t(lane - 1));
    if (clock.lastTick >= 0) {
        const double actual = nsToMs(now - clock.lastTick);
        const double late = actual - double(clock.requested);
        deviations_.add(std::abs(late));
        lateness_.add(late);
        requested_.add(clock.requested);
        gaps_.push_back({lane, {clock.lastTick, now}, clock.requested, std::abs(late)});
    }
    clock.lastTick = now;
    clock.requested = nextRequested;
    ++clock.ticks;
}

int LaneGaps::lanesTicked() const
{
    return int(std::count_if(lanes_.begin(), lanes_.end(),
                             [](const LaneClock &lane) { return lane.ticks > 0; }));
}

std::vector<qint32> LaneGaps::schedule(int lane) const
{
    std::vector<qint32> intervals;
    for (const Gap &gap : gaps_) {
        if (gap.lane == lane)
            intervals.push_back(gap.requested);
    }
    return intervals;
}

Samples LaneGaps::deviationsOutside(const std::vector<TimeSpan> &stalls) const
{
    Samples kept;
    std::array<bool, 6> afterStall{};
    for (const Gap &gap : gaps_) {
        bool &previousTouched = afterStall.at(std::size_t(gap.lane - 1));
        const bool touched
            = std::any_of(stalls.begin(), stalls.end(),
                          [&gap](const TimeSpan &stall) { return stall.overlaps(gap.span); });
        if (!touched && !previousTouched)
            kept.add(gap.deviation);
        // Holds whether a stall touched this gap, not whether it was left out, so one stall costs
        // at most one extra gap: with gaps A, B, C of a lane and only A touched, A and B are
        // dropped and C is kept.
        previousTouched = touched;
    }
    return kept;
}
