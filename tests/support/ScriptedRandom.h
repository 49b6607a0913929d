// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "board/services/RandomSource.h"

#include <QList>

#include <random>

// A random source that returns the values it was given, in order, and after
// them values from a fixed-seed generator.
class ScriptedRandom : public RandomSource
{
public:
    void script(const QList<float> &values) { script_ = values; }
    int seeds() const { return seeds_; }
    int draws() const { return draws_; }

    void seedFromClock() override { ++seeds_; }
    float next() override;

private:
    QList<float> script_;
    std::mt19937 fallback_{20261213};
    int seeds_ = 0;
    int draws_ = 0;
};
