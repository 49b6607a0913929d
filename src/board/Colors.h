#pragma once

#include <cstdint>

// A colour as the board stores it: 0x00BBGGRR, or a reference to a system
// colour when the high bit is set.
using ColorValue = std::uint32_t;

// The system's button face, by reference: it reads back as itself and equals
// no RGB value, even where the face happens to be light grey.
inline constexpr ColorValue FaceColor = 0x8000000F;

inline constexpr ColorValue IdleColor = 0xC0C0C0; // light grey
inline constexpr ColorValue LitColor = 0x0000FF;  // red

inline constexpr bool isSystemColor(ColorValue value)
{
    return (value & 0x80000000u) != 0;
}
