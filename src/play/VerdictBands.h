// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "board/form/Toolkit.h"

#include <QtGlobal>

#include <array>
#include <limits>

// The ten verdicts, by number of hits: each band from its lower bound,
// included, to the next band's lower bound, excluded.
struct VerdictBand
{
    qint16 lowest;
    qint16 highest;
    const char *title;
    int icon; // message-box style value
};

inline constexpr qint16 NoBound = std::numeric_limits<qint16>::min();
inline constexpr qint16 NoTop = std::numeric_limits<qint16>::max();

inline constexpr std::array<VerdictBand, 10> VerdictBands{{
    {NoBound, 4, "NON CI CREDO... RITIRATIII !!!!", Toolkit::Critical},
    {5, 9, "SCARRRRRSOOO !!!!", Toolkit::Critical},
    {10, 19, "HO CAPITO: SEI UN BRADIPO", Toolkit::Critical},
    {20, 29, "PASSABILE... ANZI NO, STAVO SCHERZANDO", Toolkit::Question},
    {30, 39, "EHI... MA SEI NORMALE!", Toolkit::Question},
    {40, 49, "HAI MAI PENSATO DI BATTERE A MACCHINA?", Toolkit::Exclamation},
    {50, 59, "HMMM... DAVVERO NIENTE MALE!", Toolkit::Exclamation},
    {60, 69, "ANCHE TU HAI STUDIATO DA HOKUTO, EH?", Toolkit::Information},
    {70, 84, "KEN... MA SEI TU??", Toolkit::Information},
    {85, NoTop, "ARGH... BASTA, MI ARRENDO!", Toolkit::Information},
}};
