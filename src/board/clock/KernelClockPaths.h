// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>

class KernelClock;

// The ways a platform's KernelClock can keep time, named, so that the tests
// and the clock bench can run each of them on any machine of that platform.
// The game never forces one: its clocks take the best the system grants.
//
//   Linux:   "timerfd".
//   Windows: "qtimer", Qt's precise timer.
class KernelClockPaths
{
public:
    static QStringList all();
    // The path `clock` takes; a refusal met on its first arming may change it.
    static QString of(const KernelClock &clock);
    // Makes `clock` (stopped) meet the refusals of a system on which `path` is
    // the best to be had. False if the platform has no such path, or if the
    // clock cannot be made again.
    static bool force(KernelClock &clock, const QString &path);
};
