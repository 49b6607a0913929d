// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <optional>

// Start-up time and peak memory of a fresh process that opens one window:
// the game's Form1 on our Toolkit ("game"); a plain titled QWidget of the
// same size on a plain QApplication ("empty"), the floor for any Qt window;
// or that window with one button and one label in the board's fonts ("text"),
// the floor for a window that draws text.
//
// The parent starts the bench again with "--probe KIND --since NS"; the child
// shows its window, waits until the window has painted its first frame, and
// prints one line "probe startup_ns=... vmhwm_kib=..." on stdout.
class StartupProbe
{
public:
    struct Figures
    {
        double startupMs = 0; // from the parent starting the process to the first frame
        qint64 peakKib = 0;   // VmHWM of the child at that moment
    };

    // Child side. Returns the process's exit status.
    static int runChild(int &argc, char **argv, const QString &kind, qint64 since);

    // Parent side: one fresh child of `kind`; nothing if it failed.
    static std::optional<Figures> measure(const QString &program, const QString &kind,
                                          QString *failure);

    // This process's peak resident memory, VmHWM in /proc/self/status, KiB; 0 if unknown.
    static qint64 peakResidentKib();
};
