#pragma once

#include "TimeSpan.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// Watches for the machine standing still. A thread of its own sleeps 2 ms at
// a time and notes every wake-up that comes more than 10 ms late: the machine
// did not run it when it was due (the virtual machine's CPU taken away, or
// other work on every core). Timings taken during such stalls say more about
// the machine than about the game or Qt.
class StallMonitor {
public:
    StallMonitor();
    ~StallMonitor();
    StallMonitor(const StallMonitor &) = delete;
    StallMonitor &operator=(const StallMonitor &) = delete;

    // "3 stalls over 10 ms, worst 101.2 ms, 250.4 ms in all"
    QString describe() const;
    // When the stalls happened, from the moment the thread was due.
    std::vector<TimeSpan> stalls() const;

private:
    void watch();

    std::atomic<bool> stop_ { false };
    mutable std::mutex mutex_;
    std::vector<TimeSpan> stalls_;
    double worstMs_ = 0;
    double totalMs_ = 0;
    std::thread thread_;
};
