#pragma once

#include "BenchOptions.h"

#include "play/Form1.h"

#include <QStringList>

class Report;
class Toolkit;

// Runs the game's real window on the display at hand and measures it, in
// this order: start-up and memory against an empty window (fresh processes),
// timer events while the window waits before "Via", key-to-paint latency on
// lit lanes, then the lanes' tick accuracy once "Via" is clicked.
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
    void measureStartup(Report &report);
    void measureIdle(Report &report);
    void measureKeys(Report &report);
    void measureTicks(Report &report);
    bool gameEnded(Report &report, const QString &phase);

    Toolkit &toolkit_;
    BenchOptions options_;
    Form1 form_;
    int verdicts_ = 0;
    bool windowActive_ = false;
};
