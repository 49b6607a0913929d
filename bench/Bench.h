#pragma once

#include "BenchOptions.h"

#include "play/Form1.h"

#include <QStringList>

#include <optional>

class LaneGaps;
class PaintWatcher;
class QRect;
class QWidget;
class Report;
class Samples;
class StallMonitor;
class Toolkit;
class XServerProbe;

// Runs the game's real window on the display at hand and measures it, in
// this order: start-up and memory against a window that draws text (fresh
// processes), clock events while the window waits before "Via", key-to-paint
// latency on lit lanes, key-to-pixels latency through the X server (game and
// a minimal window), then the lanes' tick accuracy once "Via" is clicked,
// and the same schedule on Qt's precise timers.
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
    void measureServerKeys(Report &report);
    Samples serverKeysOnGame(XServerProbe &probe, Report &report);
    Samples serverKeysOnFloor(XServerProbe &probe, Report &report);
    static std::optional<qint64> damageAfterPaint(XServerProbe &probe, quintptr window,
                                                  const QRect &area, const PaintWatcher &watcher,
                                                  const QWidget *painted, int paintsBefore,
                                                  qint64 sent);
    void measureTicks(Report &report);
    static void describeOutsideStalls(Report &report, const QString &label, const LaneGaps &gaps,
                                      const StallMonitor &stalls);
    bool gameEnded(Report &report, const QString &phase);

    Toolkit &toolkit_;
    BenchOptions options_;
    Form1 form_;
    int verdicts_ = 0;
    bool windowActive_ = false;
};
