// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// A colour as the board stores it: 0x00BBGGRR, red in the low byte.
using ColorValue = std::uint32_t;

// The system's button face, by reference rather than by value: its high byte is set, which no
// 0x00BBGGRR colour can have, so it equals no RGB value even where the face is light grey.
inline constexpr ColorValue FaceColor = 0xFF000000;

inline constexpr ColorValue IdleColor = 0xC0C0C0; // light grey
inline constexpr ColorValue LitColor = 0x0000FF;  // red

inline constexpr bool isRgbColor(ColorValue value)
{
    return (value & 0xFF000000u) == 0;
}
