// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "clients/x11/XPlayer.h"
#include "measure/PlayTrace.h"
#include "runner/BenchGame.h"

#include <memory>
#include <utility>
#include <vector>

class QWidget;
class Samples;
class XConnection;

// The game as it is played: "Via" clicked through the X server, the six
// lanes ticking on their own clocks at their drawn intervals, and a player
// outside the game (XPlayer: another X client, on its own thread) pressing
// each lane's key when it sees the lane red in the server, a fast player's
// 40 ms at least after its previous key. Timed: key to the damage inside
// the button, and a lane's lighting tick to its red in the server. In the
// same run, in turns, players of their own play a minimal window whose one
// lane relights on a timer, and the plain board (the game's board written
// the plain way). The GUI thread's work is traced meanwhile, to tell where a
// slow key's time went.
class RealPlay
{
public:
    explicit RealPlay(const BenchGame &game) : game_(game) {}

    void measure(Report &report);

private:
    // A window played: its player, its lanes and the trace of its keys.
    struct Played
    {
        Played(std::unique_ptr<XPlayer> player, QWidget *window)
            : player(std::move(player)), window(window)
        {}

        std::unique_ptr<XPlayer> player;
        QWidget *window;
        std::vector<XPlayer::Lane> lanes;
        PlayTrace trace;
        std::vector<std::pair<qint64, qint64>> rounds; // ns, monotonic: when it was played
    };

    // The game's lanes and trace; "Via" clicked through the server.
    bool prepareGame(Played &game, XConnection &x, Report &report);
    void setLanesTicking(bool ticking);
    // Plays the window until its player has sent `upTo` keys in all.
    void playRound(Played &played, int upTo, Report &report);
    Samples timedKeys(const Played &played, const QString &what, Report &report);
    void timeLightings(const Played &game, Samples &tickToServer, Report &report);

    BenchGame game_;
};
