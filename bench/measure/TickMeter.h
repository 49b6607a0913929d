// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "measure/LaneGaps.h"

#include <QObject>

class Form1;

// Times the ticks of Form1's six lane timers. Its connections to each
// Timer::tick are made after Form1's own, so every tick is stamped once the
// game's handler has run and the lane's Interval for the next gap is known.
class TickMeter : public QObject
{
    Q_OBJECT

public:
    explicit TickMeter(Form1 &form, QObject *parent = nullptr);

    // Forgets earlier ticks; the next tick of each lane starts its first gap.
    void reset() { gaps_ = {}; }

    const LaneGaps &gaps() const { return gaps_; }

signals:
    void ticked(int total);

private:
    void onTick(int lane);

    Form1 &form_;
    LaneGaps gaps_;
};
