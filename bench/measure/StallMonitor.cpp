// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "measure/StallMonitor.h"

#include "measure/MonotonicClock.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>

namespace {

// Measures how late short sleeps end: the constructor starts one thread per permitted CPU, and
// each loops in watch() until the destructor sets stop_ and joins it. The list of stalls and the
// two totals are shared between those threads and the readers, so they are touched under mutex_.
constexpr std::chrono::milliseconds Nap{2};
constexpr double LateMs = 10;

} // namespace

StallMonitor::StallMonitor()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Without the CPU set no thread is started, and describe() then reports 0 stalls on 0 CPUs.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            threads_.emplace_back([this, cpu] { watch(cpu); });
    }
}

StallMonitor::~StallMonitor()
{
    stop_ = true;
    for (std::thread &thread : threads_)
        thread.join();
}

QString StallMonitor::describe() const
{
    const std::lock_guard lock(mutex_);
    return QStringLiteral("%1 stalls over %2 ms on %3 CPUs, worst %4 ms, %5 ms in all")
        .arg(stalls_.size())
        .arg(LateMs, 0, 'f', 0)
        .arg(threads_.size())
        .arg(worstMs_, 0, 'f', 1)
        .arg(totalMs_, 0, 'f', 1);
}

std::vector<TimeSpan> StallMonitor::stalls() const
{
    const std::lock_guard lock(mutex_);
    return stalls_;
}

void StallMonitor::watch(int cpu)
{
    cpu_set_t only;
    CPU_ZERO(&only);
    CPU_SET(cpu, &only);
    pthread_setaffinity_np(pthread_self(), sizeof only, &only);

    const qint64 napNs = std::chrono::nanoseconds(Nap).count();
    while (!stop_) {
        const qint64 before = monotonicNs();
        std::this_thread::sleep_for(Nap);
        const qint64 woke = monotonicNs();
        // A nap begun at 0 ms that ends at 15 ms is 13 ms late and is kept as the span from 2 to
        // 15 ms; one that ends at 11 ms is 9 ms late and is dropped.
        const double lateMs = nsToMs(woke - before - napNs);
        if (lateMs > LateMs) {
            const std::lock_guard lock(mutex_);
            stalls_.push_back({before + napNs, woke});
            totalMs_ += lateMs;
            worstMs_ = std::max(worstMs_, lateMs);
        }
    }
}
