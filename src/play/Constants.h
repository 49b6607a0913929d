// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "board/paint/Colors.h"

#include <QtGlobal>

inline constexpr qint32 StartInterval
    = 100;                                 // ms: every lane's pace until its first hit or time-out
inline constexpr qint16 LightTick = 10;    // the count at which a lane lights
inline constexpr qint16 TimeoutTick = 14;  // the count at which a lane times out: a miss
inline constexpr qint16 RoundLength = 100; // hits plus misses from which the game is judged

inline constexpr int LaneCount = 6;
