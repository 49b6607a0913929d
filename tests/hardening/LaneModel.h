// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "StreamRandom.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

// A plain model of the game's rules, with no widgets: the six lanes, the two
// counters, the verdict boxes and the end. It is driven by the same events as
// the real window and says what every control should show afterwards.
class LaneModel
{
public:
    static constexpr int Lanes = 6;
    static constexpr std::uint32_t Idle = 0xC0C0C0;
    static constexpr std::uint32_t Lit = 0x0000FF;

    struct Lane
    {
        int tickCount = 0;
        std::uint32_t color = 0;
        int flag = 0;
        int interval = 100;
        bool enabled = false;
    };

    struct Box
    {
        QString prompt;
        int style = 0;
        QString title;
    };

    // `faceColor` is what a button not lit yet reads back as.
    LaneModel(std::uint32_t faceColor, quint64 randomSeed, int boxAnswer);

    // The lane a character code drives, 1 to 6, or 0 for none.
    static int laneOfCode(int code);

    // Events.
    void via();
    void tick(int lane);
    void keyPress(int code);
    void toggleFlag(int lane);
    void setBoxAnswer(int answer) { answer_ = answer; }

    const Lane &lane(int n) const { return lanes_.at(std::size_t(n - 1)); }
    int hits() const { return hits_; }
    int misses() const { return misses_; }
    bool started() const { return lanes_.front().enabled; }
    bool ended() const { return ended_; }
    const QList<Box> &boxes() const { return boxes_; }

private:
    Lane &at(int n) { return lanes_.at(std::size_t(n - 1)); }
    int drawInterval();
    void judge();

    std::array<Lane, Lanes> lanes_;
    StreamRandom random_;
    QList<Box> boxes_;
    int hits_ = 0;
    int misses_ = 0;
    int answer_;
    bool ended_ = false;
};
