// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

#include <chrono>

// Nanoseconds on the system's monotonic clock. It is shared by every process
// of the machine, so a parent and the child it starts can compare readings.
inline qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline double nsToMs(qint64 ns)
{
    return double(ns) / 1e6;
}
