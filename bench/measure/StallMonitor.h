// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "measure/TimeSpan.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// Watches for the CPUs standing still. On each CPU this process may use, a
// thread of its own, pinned there, sleeps 2 ms at a time and notes every
// wake-up that comes more than 10 ms late: that CPU did not run it when it
// was due (the virtual machine's CPU taken away by its host, or other work
// queued before it). A thread of the game on that CPU was held up alike, so
// timings taken during a stall say more about the machine than about the
// game or Qt.
class StallMonitor
{
public:
    StallMonitor();
    ~StallMonitor();
    StallMonitor(const StallMonitor &) = delete;
    StallMonitor &operator=(const StallMonitor &) = delete;

    // "3 stalls over 10 ms on 2 CPUs, worst 101.2 ms, 250.4 ms in all"
    QString describe() const;
    // When the stalls happened, on any CPU, from the moment the thread was due.
    std::vector<TimeSpan> stalls() const;

private:
    void watch(int cpu);

    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<TimeSpan> stalls_;
    double worstMs_ = 0;
    double totalMs_ = 0;
    std::vector<std::thread> threads_;
};
