// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "ClockRun.h"

#include <cmath>

// Each lane goes through draw, which picks a period and arms its clock, and tick, which records
// how far the gap strayed from that period and draws again after the fourteenth. The lanes share
// one generator, so the order in which they finish decides who gets which number.
ClockRun::ClockRun(unsigned seed, Arm arm, QObject *parent)
    : QObject(parent), arm_(std::move(arm)), random_(seed)
{}

void ClockRun::start()
{
    for (int lane = 0; lane < 6; ++lane)
        draw(lane);
}

void ClockRun::stop()
{
    for (int lane = 0; lane < 6; ++lane)
        arm_(lane, std::chrono::milliseconds::zero());
}

void ClockRun::draw(int lane)
{
    Lane &l = lanes_[lane];
    l.period = std::chrono::milliseconds(interval_(random_));
    l.ticks = 0;
    arm_(lane, l.period);
    l.last = std::chrono::steady_clock::now();
    l.started = true;
}

void ClockRun::tick(int lane)
{
    const auto now = std::chrono::steady_clock::now();
    Lane &l = lanes_[lane];
    if (!l.started)
        return;
    const std::chrono::duration<double, std::milli> gap = now - l.last;
    // Early and late count alike: with a period of 100 ms, gaps of 97.5 and 102.5 both give 2.5.
    deviations_.push_back(std::abs(gap.count() - double(l.period.count())));
    l.last = now;
    if (++l.ticks == 14)
        draw(lane);
}
