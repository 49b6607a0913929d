// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "board/services/RandomSource.h"

#include <random>

// Draws from a Mersenne Twister that repeats one fixed sequence until seedFromClock() reseeds it.
class ClockRandom : public RandomSource
{
public:
    void seedFromClock() override;
    float next() override;

private:
    std::mt19937 engine_;
};
