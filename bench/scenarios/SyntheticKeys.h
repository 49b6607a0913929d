// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "floors/PlainBoard.h"

#include "runner/BenchGame.h"

#include <QtGlobal>

#include <optional>

class PaintWatcher;
class QRect;
class QWidget;
class Samples;
class XServerProbe;

// Keys on a quiet game: the bench lights a lane itself by delivering ten
// ticks of its timer, waits for its red face, then sends the lane's key.
// Timed in the process (key through Qt's window-system interface to the
// button's repaint) and through the X server (XTEST key to DAMAGE in the
// button), the latter beside a minimal window and the plain board (and its
// variant with button lanes) measured the same way.
class SyntheticKeys
{
public:
    explicit SyntheticKeys(const BenchGame &game) : game_(game) {}

    void measureInProcess(Report &report);
    void measureThroughServer(Report &report);

private:
    Samples onGame(XServerProbe &probe, Report &report);
    Samples onFloor(XServerProbe &probe, Report &report);
    Samples onPlainBoard(XServerProbe &probe, Report &report, PlainBoard::Lanes lanes);
    static std::optional<qint64> damageAfterPaint(XServerProbe &probe, quintptr window,
                                                  const QRect &area, const PaintWatcher &watcher,
                                                  const QWidget *painted, int paintsBefore,
                                                  qint64 sent);
    // A key, in ms to the damage of the widget's repaint; none if unseen.
    static std::optional<double> timedPress(XServerProbe &probe, quintptr window, const QRect &area,
                                            const PaintWatcher &watcher, const QWidget *painted,
                                            quint8 keycode);

    BenchGame game_;
};
