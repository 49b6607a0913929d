// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

// The lanes' clock: every tick of a lane's timer runs LaneTick for that lane.

#include "board/controls/CheckBox.h"
#include "board/controls/CommandButton.h"
#include "board/controls/Timer.h"
#include "board/services/Convert.h"
#include "play/Constants.h"
#include "play/Form1.h"
#include "play/LaneTable.h"

void Form1::LaneTick(int lane)
{
    const Lane &row = LaneTable.at(lane - 1);
    LaneRecord &state = record.lanes.at(lane - 1);
    CheckBox *flag = this->*row.flag;
    CommandButton *button = this->*row.button;

    // Flag step: a press that counted restarts the lane; this tick is the first of the new count.
    if (flag->Value() == 1) {
        state.tickCount = 0;
        flag->setValue(0);
    }

    // Verdict step: lane 1 judges the game before it counts.
    if (lane == 1)
        JudgeGame();

    // Count step.
    state.tickCount = Convert::add(state.tickCount, qint16(1));

    // Light step.
    if (state.tickCount == LightTick)
        button->setBackColor(LitColor);

    // Time-out step: reaching the count is a miss, whatever the button shows.
    if (state.tickCount == TimeoutTick) {
        state.tickCount = 0;
        const qint32 v = DrawInterval();
        (this->*row.timer)->setInterval(v);
        button->setBackColor(IdleColor);
        BumpCounter(Label2, state.laneCounterValue);
    }
}

void Form1::Timer1_Timer()
{
    LaneTick(1);
}

void Form1::Timer2_Timer()
{
    LaneTick(2);
}

void Form1::Timer3_Timer()
{
    LaneTick(3);
}

void Form1::Timer4_Timer()
{
    LaneTick(4);
}

void Form1::Timer5_Timer()
{
    LaneTick(5);
}

void Form1::Timer6_Timer()
{
    LaneTick(6);
}
