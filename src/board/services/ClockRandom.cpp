// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/services/ClockRandom.h"

#include <chrono>

void ClockRandom::seedFromClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = static_cast<unsigned long long>(now.count());
    std::seed_seq seed{static_cast<unsigned>(ticks), static_cast<unsigned>(ticks >> 32)};
    engine_.seed(seed);
}

float ClockRandom::next()
{
    // 24 random bits make every float in [0, 1) with that step; 1 is never reached.
    return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}
