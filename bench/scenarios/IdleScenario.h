// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

class Report;
struct BenchOptions;

// Clock events delivered while the shown window waits before "Via": a
// window that does nothing should wake nothing.
class IdleScenario
{
public:
    explicit IdleScenario(const BenchOptions &options) : options_(options) {}

    void measure(Report &report) const;

private:
    const BenchOptions &options_;
};
