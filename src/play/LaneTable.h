// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "play/Form1.h"

#include <array>

// One lane: its key (upper- and lower-case code) and its controls on Form1.
struct Lane
{
    int number;
    qint16 upperCode;
    qint16 lowerCode;
    CommandButton *Form1::*button;
    CheckBox *Form1::*flag;
    Timer *Form1::*timer;
};

// K and M are crossed: K drives lane 5, whose button reads "M"; M drives
// lane 6, whose button reads "K".
inline constexpr std::array<Lane, 6> LaneTable{{
    {1, 87, 119, &Form1::Command1, &Form1::Check1, &Form1::Timer1}, // W
    {2, 83, 115, &Form1::Command2, &Form1::Check2, &Form1::Timer2}, // S
    {3, 88, 120, &Form1::Command3, &Form1::Check3, &Form1::Timer3}, // X
    {4, 79, 111, &Form1::Command4, &Form1::Check4, &Form1::Timer4}, // O
    {5, 75, 107, &Form1::Command5, &Form1::Check5, &Form1::Timer5}, // K
    {6, 77, 109, &Form1::Command6, &Form1::Check6, &Form1::Timer6}, // M
}};
