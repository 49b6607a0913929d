// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

class Form1;
class Report;
class Toolkit;
struct BenchOptions;
struct Lane;

// What every scenario measures on: the toolkit, the game's real window in it
// (loaded and shown) and the run's options.
struct BenchGame
{
    Toolkit &toolkit;
    Form1 &form;
    const BenchOptions &options;

    // Notes in the report when the game ended during `phase`; says whether it did.
    bool endedDuring(Report &report, const QString &phase) const;
    // Lights `lane` as its timer would, with the ticks that bring its count to
    // the lighting one (the first restarts the count after the last press);
    // says whether its button turned red. The red face itself is painted in
    // the window's next frame.
    bool lightLane(const Lane &lane) const;
};
