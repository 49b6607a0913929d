// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "measure/Samples.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// Reduces the stored values to single numbers, with 0 as the result for an empty set, so a caller
// that must tell "no samples" from a real 0 checks isEmpty() first.
double Samples::mean() const
{
    if (values_.empty())
        return 0;
    return std::accumulate(values_.begin(), values_.end(), 0.0) / double(values_.size());
}

double Samples::percentile(double p) const
{
    if (values_.empty())
        return 0;
    std::vector<double> sorted = values_;
    std::sort(sorted.begin(), sorted.end());
    // Five values at p = 50 give ceil(2.5) = 3, the third smallest.
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

double Samples::max() const
{
    if (values_.empty())
        return 0;
    return *std::max_element(values_.begin(), values_.end());
}
