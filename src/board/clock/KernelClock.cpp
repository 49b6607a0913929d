// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/clock/KernelClock.h"

// What every platform's clock does alike; KernelClock_<platform>.cpp arms it.

void KernelClock::start(std::chrono::milliseconds period)
{
    if (period <= std::chrono::milliseconds::zero()) {
        stop();
        return;
    }
    arm(period);
    active_ = isValid();
}

void KernelClock::stop()
{
    arm(std::chrono::nanoseconds::zero());
    active_ = false;
}
