// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "runner/BenchGame.h"

#include <functional>
#include <vector>

class PaintWatcher;
class PresentationFeedback;
class QObject;
class QWidget;
class Report;

// Real play on a Wayland compositor that presents its frames: the lanes on
// their own clocks after "Via", a player in the bench pressing a lane it has
// seen red for a frame, keys from outside the game (a virtual keyboard, or
// the X server a nested compositor reads its keyboard from). Each key is
// timed to the presentation of the commit that shows the lane grey, in the
// output's refresh periods; a lane's lighting tick to the presentation of its
// red face, likewise. The game, the relighting floor and the plain board are
// played in turn, rounds of the same number of keys, the game's lanes ticking
// all the while.
class WaylandPlay
{
public:
    explicit WaylandPlay(const BenchGame &game) : game_(game) {}

    void measure(Report &report);

    // A window played on: its lanes, the character that hits each, and
    // whether a lane shows red.
    struct Target
    {
        QWidget *window;
        std::vector<QWidget *> lanes;
        std::vector<char> keys;
        std::function<bool(int)> isLit;
    };
    // A key or a lighting, and the presentations asked for from its change's
    // paint on: a commit replaced before it was shown is answered
    // "discarded", and the change is shown by a later one.
    struct Sent
    {
        qint64 at;                        // ns, presentation clock
        std::vector<std::size_t> indices; // of the compositor's answers
    };
    struct Played
    {
        std::vector<Sent> keys;
        int lost = 0; // keys whose lane was not seen grey
    };

private:
    void playRound(const Target &target, PresentationFeedback &presentation, Played &played,
                   int keys);
    // Asks for the presentation of the window's next commit for every change
    // still open on it, and closes changes older than a few frames.
    void followPaint(PresentationFeedback &presentation, const QObject *painted);
    struct Open
    {
        std::vector<Sent> *list;
        std::size_t entry;
        QWidget *window;
        qint64 until; // ns, monotonic
    };

    std::function<qint64(char)> press_;
    std::function<void(char)> release_;
    std::vector<Sent> lightings_;
    std::vector<Open> open_;
    PaintWatcher *watcher_ = nullptr;
    BenchGame game_;
};
