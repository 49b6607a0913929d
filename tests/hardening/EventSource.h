// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ModelEvent.h"

#include <QtGlobal>

#include <random>

class LaneModel;

// Draws the events of a randomized game. It looks at the model only to make
// the game worth playing: no ticks before "Via" (the timers are stopped), and
// lane keys aimed at lit lanes often enough to score hits.
class EventSource
{
public:
    // Each game gets its own player: how often they press a lane key, and how
    // often that key is aimed at a lit lane.
    explicit EventSource(quint64 seed)
        : engine_(seed), keyRate_(20 + below(280)), skill_(below(101)), answersOk_(below(2) == 0)
    {}

    ModelEvent next(const LaneModel &model);

private:
    int below(int bound) { return int(engine_() % quint64(bound)); }
    char16_t laneKey(const LaneModel &model);
    char16_t otherKey();

    std::mt19937_64 engine_;
    int keyRate_;    // lane keys per thousand events
    int skill_;      // percent of lane keys aimed at a lit lane, when one is lit
    bool answersOk_; // whether the player ever answers a verdict box with OK
};
