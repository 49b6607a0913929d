// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "runner/BenchGame.h"

#include <QtGlobal>

#include <optional>
#include <vector>

class PaintWatcher;
class PresentationFeedback;
class QWidget;
class WaylandKeyboard;

// On a Wayland compositor: a key from a virtual keyboard (the bench's own
// connection) to the frame that shows its change, on the game's own surface
// (the lane button turning grey) and on a minimal window (one widget changing
// colour), in the same run: to its presentation (presentation-time), and to
// the compositor's frame callback for that commit (the frame drawn; whole
// milliseconds). Each is timed twice: with the window's earlier frames long
// drawn, and with the key sent right after the window has committed a frame,
// as when a lane has just lit; the second shows whether Qt waits for the
// compositor's frame callback before the key's frame.
class WaylandFrame
{
public:
    explicit WaylandFrame(const BenchGame &game) : game_(game) {}

    void measure(Report &report);

private:
    // Key press to presented frame, ms, for each key that was shown.
    struct Timing
    {
        std::vector<double> ms;        // to the presentation
        std::vector<double> frames;    // the same in the output's refresh periods
        std::vector<double> drawnMs;   // to the frame callback, whole ms
        std::vector<double> paintedMs; // to the end of the widget's paint, before its commit
        int unseen = 0;
        int keys = 0;
    };

    Timing onGame(WaylandKeyboard &keyboard, PresentationFeedback &presentation, bool afterFrame);
    Timing onFloor(WaylandKeyboard &keyboard, PresentationFeedback &presentation, bool afterFrame);
    struct Key
    {
        qint64 sent;       // ns
        qint64 painted;    // ns
        std::size_t index; // of the compositor's answers
    };
    // Sends a key, asks for the presentation of the commit that follows the
    // widget's next paint, and returns when the key went and was painted.
    static std::optional<Key> timeKey(WaylandKeyboard &keyboard, PresentationFeedback &presentation,
                                      PaintWatcher &watcher, QWidget *painted, quint32 key);
    static Timing collect(PresentationFeedback &presentation, const std::vector<Key> &keys);

    BenchGame game_;
};
