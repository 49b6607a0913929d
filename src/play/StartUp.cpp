// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

// The handlers that bring the game to its start: the window's load and "Via".

#include "board/controls/Timer.h"
#include "board/form/Toolkit.h"
#include "play/Constants.h"
#include "play/Form1.h"
#include "play/LaneTable.h"

void Form1::Form_Load()
{
    toolkit().seedFromClock();
    // Every lane stands still at its starting pace until "Via".
    for (const Lane &lane : LaneTable) {
        Timer *timer = this->*lane.timer;
        timer->setInterval(StartInterval);
        timer->setEnabled(false);
    }
}

void Form1::Command7_Click()
{
    // Enabling a running timer changes nothing, so later clicks do nothing.
    for (const Lane &lane : LaneTable)
        (this->*lane.timer)->setEnabled(true);
}
