/*
 * Stamps each lane's ticks and turns every two successive ones into a gap, compared with the
 * interval read at the earlier tick. Samples and gaps build up until reset; stalls are filtered
 * out afterwards from the stored gaps, so measuring needs no knowledge of them.
 */
#include "TickMeter.h"

#include "MonotonicClock.h"

#include "play/Form1.h"
#include "board/Timer.h"
#include "play/LaneTable.h"

#include <algorithm>
#include <cmath>

TickMeter::TickMeter(Form1 &form, QObject *parent) : QObject(parent), form_(form)
{
    for (const Lane &lane : LaneTable) {
        const int number = lane.number;
        connect(form_.*lane.timer, &Timer::tick, this, [this, number] { onTick(number); });
    }
}

void TickMeter::reset()
{
    lanes_ = {};
    ticks_ = 0;
    deviations_ = {};
    lateness_ = {};
    requested_ = {};
    gaps_.clear();
}

Samples TickMeter::deviationsOutside(const std::vector<TimeSpan> &stalls) const
{
    Samples kept;
    std::array<bool, 6> afterStall{};
    for (const Gap &gap : gaps_) {
        // Each lane has its own flag, so a stalled gap in lane 2 also drops lane 2's next gap, but
        // not lane 3's.
        bool &previousTouched = afterStall.at(gap.lane - 1);
        const bool touched
            = std::any_of(stalls.begin(), stalls.end(),
                          [&gap](const TimeSpan &stall) { return stall.overlaps(gap.span); });
        if (!touched && !previousTouched)
            kept.add(gap.deviation);
        previousTouched = touched;
    }
    return kept;
}

int TickMeter::lanesTicked() const
{
    int count = 0;
    for (const LaneClock &lane : lanes_)
        count += lane.ticks > 0 ? 1 : 0;
    return count;
}

void TickMeter::onTick(int lane)
{
    const qint64 now = monotonicNs();
    LaneClock &clock = lanes_.at(lane - 1);
    // A lane's first tick only starts its clock. With 100 ms requested, a gap of 98 ms has
    // lateness -2 and deviation 2.
    if (clock.lastTick >= 0) {
        const double actual = nsToMs(now - clock.lastTick);
        const double late = actual - double(clock.requested);
        deviations_.add(std::abs(late));
        lateness_.add(late);
        requested_.add(clock.requested);
        gaps_.push_back({lane, {clock.lastTick, now}, std::abs(late)});
        ++ticks_;
        emit ticked(ticks_);
    }
    clock.lastTick = now;
    clock.requested = (form_.*LaneTable.at(lane - 1).timer)->Interval();
    ++clock.ticks;
}
