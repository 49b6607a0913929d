// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "runner/BenchGame.h"

#include <vector>

class PlayTrace;
class Samples;
class XConnection;
class XPlayer;

// The game as it is played: "Via" clicked through the X server, the six
// lanes ticking on their own clocks at their drawn intervals, and a player
// outside the game (XPlayer: another X client, on its own thread) pressing
// each lane's key when it sees the lane red in the server, a fast player's
// 40 ms at least after its previous key. Timed: key to the damage inside
// the button, and a lane's lighting tick to its red in the server. In the
// same run the same player plays a minimal window whose one lane relights
// on a timer. The GUI thread's work is traced meanwhile, to tell where a
// slow key's time went.
class RealPlay
{
public:
    explicit RealPlay(const BenchGame &game) : game_(game) {}

    void measure(Report &report);

private:
    // Keys timed on the game; fills the tick-to-server samples too.
    Samples playGame(XPlayer &player, XConnection &x, PlayTrace &trace, Samples &tickToServer,
                     Report &report);
    Samples playFloor(XPlayer &player, XConnection &x, Report &report);

    BenchGame game_;
};
