// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "runner/BenchGame.h"

class LaneGaps;
class StallMonitor;

// The lanes' tick accuracy once "Via" is clicked for real, with no key
// pressed: each gap between two ticks of a lane against the Interval in
// force, then the same schedule on Qt's precise timers.
class TickScenario
{
public:
    explicit TickScenario(const BenchGame &game) : game_(game) {}

    void measure(Report &report);

private:
    static void describeOutsideStalls(Report &report, const QString &label, const LaneGaps &gaps,
                                      const StallMonitor &stalls);

    BenchGame game_;
};
