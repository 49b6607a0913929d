// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "board/services/RandomSource.h"

#include <QtGlobal>

#include <array>
#include <random>

// A seeded stream of values in [0, 1) for DrawInterval. Two streams made with
// the same seed give the same values, so the game and a model of it can draw
// side by side. The stream opens with the values at the edges of the accepted
// range, shuffled, so that a fault there shows within a few draws; after them
// come plain uniform values and, often, values that floor to 9 or less.
class StreamRandom : public RandomSource
{
public:
    explicit StreamRandom(quint64 seed);

    void seedFromClock() override {}
    float next() override;

private:
    std::mt19937_64 engine_;
    std::array<float, 6> edges_;
    std::size_t opening_ = 0; // edges given so far
};
