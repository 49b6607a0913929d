// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "runner/Bench.h"

#include "measure/MachineInfo.h"
#include "measure/PaintWatcher.h"
#include "measure/Report.h"
#include "runner/BenchGame.h"
#include "scenarios/IdleScenario.h"
#include "scenarios/RealPlay.h"
#include "scenarios/StartupScenario.h"
#include "scenarios/SyntheticKeys.h"
#include "scenarios/TickScenario.h"
#include "scenarios/WaylandFrame.h"
#include "scenarios/WaylandPlay.h"

#include "board/form/Toolkit.h"

#include <QTest>

// Owns the game's form and takes it through the scenarios in turn, which add to one report that is
// printed at the end and decides the exit status. The toolkit's two callbacks are set before
// run(), so that neither a verdict box nor an ending stops the measurements. The toolkit is held
// by reference and must outlive this object.
Bench::Bench(Toolkit &toolkit, const BenchOptions &options)
    : toolkit_(toolkit), options_(options), form_(toolkit)
{
    toolkit_.setMessageBox([this](const QString &, int, const QString &) {
        ++verdicts_;
        return 0;
    });
    // A run-time error would end the game: note it instead of leaving the process.
    toolkit_.setEnding([](int) {});
}

int Bench::run()
{
    Report report(MachineInfo::read());
    // Start-up is measured before openWindow(), while this process has not opened the game's
    // window yet.
    if (!options_.waylandOnly)
        StartupScenario(options_).measure(report);
    if (openWindow()) {
        if (!windowActive_)
            report.addNote(QStringLiteral("the window did not become active"));
        const BenchGame game{toolkit_, form_, options_};
        if (options_.waylandOnly) {
            WaylandFrame(game).measure(report);
            WaylandPlay(game).measure(report);
            report.print(stdout);
            return report.hasUnmeasured() ? 1 : 0;
        }
        IdleScenario(options_).measure(report);
        SyntheticKeys keys(game);
        keys.measureInProcess(report);
        keys.measureThroughServer(report);
        TickScenario(game).measure(report);
        RealPlay(game).measure(report);
        WaylandFrame(game).measure(report);
        WaylandPlay(game).measure(report);
    } else {
        report.addNote(QStringLiteral("the window painted no first frame; nothing measured on it"));
    }
    if (verdicts_ > 0)
        report.addDetail(QStringLiteral("verdicts answered (not OK)"), QString::number(verdicts_));
    report.print(stdout);
    return report.hasUnmeasured() ? 1 : 0;
}

bool Bench::openWindow()
{
    // The watcher is set before open(), so that the first paint cannot slip by unnoticed. If the
    // wait for that paint fails the result is false, whereas a window that is not activated within
    // 5 seconds still counts as open and only leaves windowActive_ false, which run() turns into a
    // note.
    PaintWatcher watcher;
    watcher.watch(&form_, QEvent::Paint);
    // As Toolkit::run starts the program: Load, then open.
    form_.load();
    form_.open();
    if (!watcher.waitFor(&form_, QEvent::Paint, 0, 30000))
        return false;
    form_.activateWindow();
    windowActive_ = QTest::qWaitForWindowActive(&form_, 5000);
    return true;
}
