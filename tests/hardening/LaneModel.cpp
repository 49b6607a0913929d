// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "LaneModel.h"

#include <cmath>

// Plays the game's rules on plain numbers. via() enables the lanes, tick() advances one lane and
// on lane 1 also runs judge(), and keyPress() scores by the lane's colour. A scoring press or a
// toggle changes a flag that the lane's next tick reads. A lane that shows neither Idle nor Lit
// ignores keys, while lane 6, Idle from the start, counts a miss even before via().
LaneModel::LaneModel(std::uint32_t faceColor, quint64 randomSeed, int boxAnswer)
    : random_(randomSeed), answer_(boxAnswer)
{
    for (Lane &lane : lanes_)
        lane.color = faceColor;
    // The "K" button, lane 6, starts light grey.
    lanes_.back().color = Idle;
}

int LaneModel::laneOfCode(int code)
{
    // W S X O, then K for the button reading "M" and M for the one reading "K".
    static constexpr char letters[] = "WSXOKM";
    for (int n = 0; n < Lanes; ++n) {
        if (code == letters[n] || code == letters[n] + ('a' - 'A'))
            return n + 1;
    }
    return 0;
}

void LaneModel::via()
{
    for (Lane &lane : lanes_)
        lane.enabled = true;
}

void LaneModel::tick(int n)
{
    if (ended_)
        return;
    Lane &lane = at(n);
    // The restart comes before the count, so this tick leaves tickCount at 1. A hit relies on it:
    // without the flag the old count would run on to 14 and add a miss.
    if (lane.flag == 1) {
        lane.tickCount = 0;
        lane.flag = 0;
    }
    // Judged after the flag is cleared but before the count, so the tick that ends the game is not
    // counted.
    if (n == 1) {
        judge();
        if (ended_)
            return;
    }
    ++lane.tickCount;
    if (lane.tickCount == 10)
        lane.color = Lit;
    if (lane.tickCount == 14) {
        lane.tickCount = 0;
        lane.interval = drawInterval();
        lane.color = Idle;
        ++misses_;
    }
}

void LaneModel::keyPress(int code)
{
    if (ended_)
        return;
    const int n = laneOfCode(code);
    if (n == 0)
        return;
    Lane &lane = at(n);
    if (lane.color == Idle) {
        ++misses_;
        lane.flag = 1;
    } else if (lane.color == Lit) {
        lane.color = Idle;
        lane.interval = drawInterval();
        ++hits_;
        lane.flag = 1;
    }
}

void LaneModel::toggleFlag(int n)
{
    Lane &lane = at(n);
    lane.flag = lane.flag == 1 ? 0 : 1;
}

int LaneModel::drawInterval()
{
    for (;;) {
        const float r = random_.next();
        // r is below 1, so v is 0 to 199 and the result 10 to 199: 0.5 gives 100. A rejected draw
        // also advances the stream.
        const int v = int(std::floor(double(r) * 200.0));
        if (v >= 10)
            return v;
    }
}

void LaneModel::judge()
{
    if (hits_ + misses_ < 100)
        return;
    struct Band
    {
        int below;
        int style;
        const char *title;
    };
    static constexpr Band bands[] = {
        {5, 16, "NON CI CREDO... RITIRATIII !!!!"},
        {10, 16, "SCARRRRRSOOO !!!!"},
        {20, 16, "HO CAPITO: SEI UN BRADIPO"},
        {30, 32, "PASSABILE... ANZI NO, STAVO SCHERZANDO"},
        {40, 32, "EHI... MA SEI NORMALE!"},
        {50, 48, "HAI MAI PENSATO DI BATTERE A MACCHINA?"},
        {60, 48, "HMMM... DAVVERO NIENTE MALE!"},
        {70, 64, "ANCHE TU HAI STUDIATO DA HOKUTO, EH?"},
        {85, 64, "KEN... MA SEI TU??"},
        {1 << 30, 64, "ARGH... BASTA, MI ARRENDO!"},
    };
    for (const Band &band : bands) {
        // Limits are exclusive: 49 hits stop at limit 50, while 50 hits go on to limit 60. The
        // counters are not reset, so unless the answer is 1 each further tick of lane 1 adds
        // another box.
        if (hits_ < band.below) {
            boxes_.append(
                {QStringLiteral("Hai ottenuto un risultato di %1 punti su 100").arg(hits_),
                 band.style, QString::fromUtf8(band.title)});
            ended_ = answer_ == 1;
            return;
        }
    }
}
