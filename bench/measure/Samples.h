// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <vector>

// A set of measured values, with the summaries the report shows.
class Samples
{
public:
    void add(double value) { values_.push_back(value); }
    int count() const { return int(values_.size()); }
    bool isEmpty() const { return values_.empty(); }

    double mean() const;
    // Nearest-rank percentile, p in (0, 100]: the smallest value that at least
    // p percent of the values do not exceed.
    double percentile(double p) const;
    double median() const { return percentile(50); }
    double max() const;

private:
    std::vector<double> values_;
};
