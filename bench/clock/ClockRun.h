// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <random>
#include <vector>

// Six lanes ticking on one kind of periodic clock, each on the game's
// schedule: an interval drawn between 10 and 199 ms, kept for fourteen ticks
// (a lane's cycle up to its time-out), then drawn again. Every gap between
// two ticks is compared with the interval in force; the deviations, in
// milliseconds, are what the run gives.
class ClockRun : public QObject
{
    Q_OBJECT

public:
    // Arms a lane's clock with a period (restarting it from now), or stops it at 0.
    using Arm = std::function<void(int lane, std::chrono::milliseconds period)>;

    ClockRun(unsigned seed, Arm arm, QObject *parent = nullptr);

    void start();
    void stop();
    // Called by the clock of `lane` at each of its ticks.
    void tick(int lane);

    const std::vector<double> &deviationsMs() const { return deviations_; }

private:
    struct Lane
    {
        std::chrono::steady_clock::time_point last;
        std::chrono::milliseconds period{0};
        int ticks = 0;
        bool started = false;
    };

    void draw(int lane);

    Arm arm_;
    std::mt19937 random_;
    std::uniform_int_distribution<int> interval_{10, 199};
    Lane lanes_[6];
    std::vector<double> deviations_;
};
