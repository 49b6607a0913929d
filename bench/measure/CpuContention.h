// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// How much this process had to wait for a CPU: a reading before and after a
// phase shows whether other work on the machine delayed it. Figures come from
// /proc/self/schedstat, getrusage and /proc/loadavg.
struct CpuContention
{
    qint64 runQueueWaitNs = 0; // time runnable but not running
    qint64 involuntarySwitches = 0;
    double loadAverage = 0; // one-minute load average of the machine

    static CpuContention read();
    // "waited 12.3 ms for a CPU, 45 forced switches, load 1.20 -> 3.40"
    static QString describe(const CpuContention &before, const CpuContention &after);
};
