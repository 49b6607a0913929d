// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

// A stretch of time on the monotonic clock, in ns.
struct TimeSpan
{
    qint64 start = 0;
    qint64 end = 0;

    bool overlaps(const TimeSpan &other) const { return start < other.end && other.start < end; }
};
