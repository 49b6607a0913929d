// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

class Report;
struct BenchOptions;

// Start-up time and peak memory of the game against a window that draws text
// in the board's two fonts, each in fresh processes started by this one; an
// empty window is shown beside them as the floor of any Qt window.
class StartupScenario
{
public:
    explicit StartupScenario(const BenchOptions &options) : options_(options) {}

    void measure(Report &report) const;

private:
    const BenchOptions &options_;
};
