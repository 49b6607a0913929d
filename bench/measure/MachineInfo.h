// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// The machine and display a run measured on, for the report.
struct MachineInfo
{
    int cores = 0;
    QString cpuModel;
    double memoryGib = 0;
    QString qtVersion; // at run time
    QString platform;  // Qt platform plugin: xcb, offscreen...
    QString display;   // $DISPLAY, or "none"
    int depth = 0;     // colour depth of the primary screen, bits

    // Reads it off this process; needs the application object.
    static MachineInfo read();
};
