// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

// Where DrawInterval's random values come from. The program uses a
// ClockRandom; tests script their own.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void seedFromClock() = 0;
    // The next value, uniform in [0, 1).
    virtual float next() = 0;
};
