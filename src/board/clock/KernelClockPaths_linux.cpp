// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/clock/KernelClockPaths.h"

#include "board/clock/KernelClock.h"

// Linux has one way: a timerfd (KernelClock_linux.cpp).

QStringList KernelClockPaths::all()
{
    return {QStringLiteral("timerfd")};
}

QString KernelClockPaths::of(const KernelClock &clock)
{
    return clock.isValid() ? QStringLiteral("timerfd") : QString();
}

bool KernelClockPaths::force(KernelClock &clock, const QString &path)
{
    clock.stop();
    return all().contains(path) && clock.isValid();
}
