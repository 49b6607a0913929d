#include "StallMonitor.h"

#include <chrono>

namespace {

constexpr std::chrono::milliseconds Nap { 2 };
constexpr double LateMs = 10;

} // namespace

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
        .arg(stalls_)
        .arg(LateMs, 0, 'f', 0)
        .arg(worstMs_, 0, 'f', 1)
        .arg(totalMs_, 0, 'f', 1);
}

void StallMonitor::watch()
{
    using Clock = std::chrono::steady_clock;
    while (!stop_) {
        const Clock::time_point before = Clock::now();
        std::this_thread::sleep_for(Nap);
        const double lateMs
            = std::chrono::duration<double, std::milli>(Clock::now() - before - Nap).count();
        if (lateMs > LateMs) {
            const std::lock_guard lock(mutex_);
            ++stalls_;
            totalMs_ += lateMs;
            worstMs_ = std::max(worstMs_, lateMs);
        }
    }
}
