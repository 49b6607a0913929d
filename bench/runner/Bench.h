// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "runner/BenchOptions.h"

#include "play/Form1.h"

class Toolkit;

// Runs the game's real window on the display at hand and measures it, one
// scenario after the other: start-up and memory (fresh processes), clock
// events while the window waits before "Via", keys on a quiet game (lanes
// lit by the bench), the lanes' tick accuracy, then real play (lanes on
// their own clocks, keys from a second X client) and, on Wayland, keys to
// presented frames (alone with --wayland-only). Each scenario adds its
// figures to one report.
//
// The verdict box is answered at once with a button other than OK, so the
// game goes on past its hundredth hit or miss and the lanes keep ticking.
class Bench
{
public:
    Bench(Toolkit &toolkit, const BenchOptions &options);

    // Prints the report; returns 0, or 1 when a figure could not be measured.
    int run();

private:
    bool openWindow();

    Toolkit &toolkit_;
    BenchOptions options_;
    Form1 form_;
    int verdicts_ = 0;
    bool windowActive_ = false;
};
