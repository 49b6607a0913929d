// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "StreamRandom.h"

#include <algorithm>

StreamRandom::StreamRandom(quint64 seed)
    : engine_(seed),
      edges_{
          0.0f,
          0.04999999701976776f, // just below 0.05: floors to 9
          0.05f,                // floors to 10, the smallest accepted value
          0.5f,
          0.99499994f, // floors to 198
          0.99999994f, // the largest float below 1: floors to 199
      }
{
    std::shuffle(edges_.begin(), edges_.end(), engine_);
}

float StreamRandom::next()
{
    if (opening_ < edges_.size())
        return edges_.at(opening_++);
    const quint64 pick = engine_() % 16;
    const auto uniform = [this] { return float(engine_() >> 40) * (1.0f / 16777216.0f); };
    if (pick == 0)
        return edges_.at(engine_() % edges_.size());
    if (pick <= 2)
        return uniform() * 0.05f; // below the accepted range
    return uniform();
}
