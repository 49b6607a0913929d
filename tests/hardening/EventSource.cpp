// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "EventSource.h"

#include "LaneModel.h"

#include <QList>

// Turns seeded random numbers into game events. next() draws a number from 0 to 999 and compares
// it with rising limits, one set before the lanes start and another after; key events take their
// character from laneKey() or otherKey(). The draws share one engine and braced lists evaluate
// left to right, so adding or reordering a draw shifts the events that follow for the same seed.
ModelEvent EventSource::next(const LaneModel &model)
{
    using Kind = ModelEvent::Kind;
    const int roll = below(1000);

    if (!model.started()) {
        if (roll < 30)
            return {below(2) ? Kind::MouseVia : Kind::ClickVia, 0, 0};
        if (roll < 600)
            return {below(4) ? Kind::RealKey : Kind::HandlerKey, 0, laneKey(model)};
        if (roll < 900)
            return {Kind::RealKey, 0, otherKey()};
        return {below(2) ? Kind::MouseToggle : Kind::ClickToggle, 1 + below(6), 0};
    }

    if (roll < keyRate_)
        return {below(4) ? Kind::RealKey : Kind::HandlerKey, 0, laneKey(model)};
    if (roll < 800)
        return {Kind::Tick, 1 + below(6), 0};
    if (roll < 880)
        return {Kind::RealKey, 0, otherKey()};
    if (roll < 950)
        return {below(2) ? Kind::MouseToggle : Kind::ClickToggle, 1 + below(6), 0};
    if (roll < 965)
        return {below(2) ? Kind::MouseVia : Kind::ClickVia, 0, 0};
    // Only roll 965 passes the first test here, so with answersOk_ set one event in 4000 is
    // AnswerOk. The rest become an extra tick of lane 1, the lane whose tick brings the verdict.
    if (roll < 966 && answersOk_ && below(4) == 0)
        return {Kind::AnswerOk, 0, 0};
    return {Kind::Tick, 1, 0};
}

char16_t EventSource::laneKey(const LaneModel &model)
{
    static constexpr char letters[] = "WSXOKM";
    int lane = 1 + below(6);
    // A skill_ of 0 never aims and 100 always does; with no lit lane the random lane drawn above
    // stands.
    if (below(100) < skill_) {
        QList<int> lit;
        for (int n = 1; n <= LaneModel::Lanes; ++n) {
            if (model.lane(n).color == LaneModel::Lit)
                lit.append(n);
        }
        if (!lit.isEmpty())
            lane = lit.at(below(int(lit.size())));
    }
    const char16_t upper = char16_t(letters[lane - 1]);
    // Lane 3 gives 'X' (0x58) or, 0x20 higher, 'x' (0x78).
    return below(2) ? upper : char16_t(upper + ('a' - 'A'));
}

char16_t EventSource::otherKey()
{
    static constexpr char16_t common[]
        = {u' ', u' ', u' ', u'\r', u'\x1b', u'a', u'j',      u'Q',     u'1',
           u'0', u'.', u'-', u'+',  u'=',    u'z', u'\u00e8', u'\u00f2'};
    if (below(5))
        return common[below(int(std::size(common)))];
    // Any other 16-bit code, a lone surrogate included.
    return char16_t(below(0x10000));
}
