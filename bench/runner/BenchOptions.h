// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// What a run of riflessi-bench measures, from its command line.
//
//   riflessi-bench [--ticks N] [--hits N] [--idle-ms N] [--probe-runs N] [--play-keys N]
//                  [--frame-keys N] [--wayland-only] [--quick]
//
// The bench re-executes itself as "riflessi-bench --probe game|empty|text --since NS"
// to measure start-up in a fresh process.
struct BenchOptions
{
    int ticks = 2400;   // lane ticks timed against their requested interval
    int hits = 600;     // key presses on lit lanes timed to the button's repaint
    int idleMs = 5000;  // waiting before "Via" while timer events are counted
    int probeRuns = 7;  // fresh processes per kind of window for start-up and memory
    int playKeys = 240; // real play: keys timed on the game, and as many on the minimal window
    int frameKeys = 60; // Wayland: keys timed to their presented frame, per window and kind
    bool waylandOnly = false; // only the Wayland frames (bench/run-on-sway)

    QString probe;    // "game", "empty" or "text": this process is a start-up probe
    qint64 since = 0; // probe: the parent's monotonic clock when it started us, ns

    QString error; // set when the command line is wrong

    static BenchOptions parse(int argc, char **argv);
    static const char *usage();
};
