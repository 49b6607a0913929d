/*
 * Runs a thread that takes short naps and records each wake-up that comes too late; readers on
 * other threads get the list and totals under the same mutex.
 */
#include "StallMonitor.h"

#include "MonotonicClock.h"

#include <chrono>

namespace {

constexpr std::chrono::milliseconds Nap { 2 };
constexpr double LateMs = 10;

} // namespace

// The thread member is declared last, so the flag, mutex and totals exist before watch uses them.
StallMonitor::StallMonitor()
    : thread_([this] { watch(); })
{
}

StallMonitor::~StallMonitor()
{
    stop_ = true;
    thread_.join();
}

QString StallMonitor::describe() const
{
    const std::lock_guard lock(mutex_);
    return QStringLiteral("%1 stalls over %2 ms, worst %3 ms, %4 ms in all")
        .arg(stalls_.size())
        .arg(LateMs, 0, 'f', 0)
        .arg(worstMs_, 0, 'f', 1)
        .arg(totalMs_, 0, 'f', 1);
}

std::vector<TimeSpan> StallMonitor::stalls() const
{
    const std::lock_guard lock(mutex_);
    return stalls_;
}

void StallMonitor::watch()
{
    const qint64 napNs = std::chrono::nanoseconds(Nap).count();
    while (!stop_) {
        const qint64 before = monotonicNs();
        std::this_thread::sleep_for(Nap);
        const qint64 woke = monotonicNs();
        // Only time beyond the nap counts: waking 15 ms after a 2 ms nap began is 13 ms late.
        const double lateMs = nsToMs(woke - before - napNs);
        if (lateMs > LateMs) {
            const std::lock_guard lock(mutex_);
            stalls_.push_back({ before + napNs, woke });
            totalMs_ += lateMs;
            worstMs_ = std::max(worstMs_, lateMs);
        }
    }
}
