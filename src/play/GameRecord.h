// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

#include <array>

// What one lane keeps between the steps of its tick handler.
struct LaneRecord
{
    qint16 tickCount = 0; // ticks since the lane's count last restarted: 0 to 13 between ticks
    qint32 laneCounterValue = 0; // work value for BumpCounter at a time-out
};

// The values Form1 keeps between handler steps, all zero at creation. Only the
// lanes' tickCount carry a value from one event to the next.
struct GameRecord
{
    qint32 keyCounterValue = 0;        // the key handler's work value for BumpCounter
    qint32 keyInterval = 0;            // what DrawInterval gave the key handler
    qint16 hitCount = 0;               // Label1's text as a number, read by JudgeGame
    qint16 missCount = 0;              // Label2's text as a number, read by JudgeGame
    std::array<LaneRecord, 6> lanes{}; // lane n at index n - 1
};
