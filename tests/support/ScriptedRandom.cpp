// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/ScriptedRandom.h"

// Counts scripted and generated draws alike, using the script up first.
float ScriptedRandom::next()
{
    ++draws_;
    if (!script_.isEmpty())
        return script_.takeFirst();
    // Keeping 24 bits makes the float exact, so it stays below 1.
    return static_cast<float>(fallback_() >> 8) * (1.0f / 16777216.0f);
}
