#pragma once

#include "Samples.h"
#include "TimeSpan.h"

#include <QObject>

#include <array>
#include <vector>

class Form1;

// Times the ticks of Form1's six lane timers. Its connections to each
// Timer::tick are made after Form1's own, so every tick is stamped once the
// game's handler has run and the lane's Interval for the next gap is known.
// Each gap between two ticks of a lane is compared with the interval that
// was in force when the first of them had been handled.
class TickMeter : public QObject
{
    Q_OBJECT

public:
    explicit TickMeter(Form1 &form, QObject *parent = nullptr);

    // Forgets earlier ticks; the next tick of each lane starts its first gap.
    void reset();

    int ticks() const { return ticks_; }
    int lanesTicked() const;
    // |actual - requested| in ms, and actual - requested in ms (late is positive).
    const Samples &deviations() const { return deviations_; }
    const Samples &lateness() const { return lateness_; }
    // Interval requested for each timed gap, ms.
    const Samples &requested() const { return requested_; }

    // |actual - requested| of the gaps that no stall touched. A stall delays
    // the tick that ends a gap; the lane's timer then keeps to its schedule,
    // so the lane's next gap comes short by as much: both are left out.
    Samples deviationsOutside(const std::vector<TimeSpan> &stalls) const;

signals:
    void ticked(int total);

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
        double deviation; // ms
    };

    void onTick(int lane);

    Form1 &form_;
    std::array<LaneClock, 6> lanes_{};
    int ticks_ = 0;
    Samples deviations_;
    Samples lateness_;
    Samples requested_;
    std::vector<Gap> gaps_;
};
