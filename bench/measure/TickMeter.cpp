// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "measure/TickMeter.h"

#include "measure/MonotonicClock.h"

#include "board/controls/Timer.h"
#include "play/Form1.h"
#include "play/LaneTable.h"

// Forwards each lane timer's tick with its lane number to onTick(), which stamps it and announces
// the new total through ticked() when the gap count has grown.
TickMeter::TickMeter(Form1 &form, QObject *parent) : QObject(parent), form_(form)
{
    for (const Lane &lane : LaneTable) {
        const int number = lane.number;
        connect(form_.*lane.timer, &Timer::tick, this, [this, number] { onTick(number); });
    }
}

void TickMeter::onTick(int lane)
{
    const qint64 now = monotonicNs();
    const int before = gaps_.count();
    // Lane numbers start at 1, the table's index at 0.
    gaps_.tick(lane, now, (form_.*LaneTable.at(std::size_t(lane - 1)).timer)->Interval());
    if (gaps_.count() > before)
        emit ticked(gaps_.count());
}
