// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

class Form1;
class Report;
class Toolkit;
struct BenchOptions;

// What every scenario measures on: the toolkit, the game's real window in it
// (loaded and shown) and the run's options.
struct BenchGame
{
    Toolkit &toolkit;
    Form1 &form;
    const BenchOptions &options;

    // Notes in the report when the game ended during `phase`; says whether it did.
    bool endedDuring(Report &report, const QString &phase) const;
};
