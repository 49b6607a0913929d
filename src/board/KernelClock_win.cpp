// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/KernelClock.h"

#include "board/RuntimeError.h"

#include <QWinEventNotifier>

#include <windows.h>

namespace {

// A timer that keeps to the due time given rather than to the system's timer
// tick (15.6 ms unless raised); Windows 10 1803 and later.
constexpr DWORD HighResolutionTimer = 0x00000002; // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

QString systemError(const char *call, DWORD number)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(call), qt_error_string(int(number)));
}

} // namespace

// A periodic auto-reset waitable timer, the notifier through which the event
// loop watches it, and the arming as this clock last set it (Windows gives no
// reading of a waitable timer's due time).
struct KernelClock::Native
{
    HANDLE timer = nullptr;
    QWinEventNotifier *notifier = nullptr;
    std::chrono::steady_clock::time_point armedAt;
    std::chrono::nanoseconds period{0};
};

KernelClock::KernelClock(QObject *parent) : QObject(parent), native_(std::make_unique<Native>())
{
    native_->timer
        = ::CreateWaitableTimerExW(nullptr, nullptr, HighResolutionTimer, TIMER_ALL_ACCESS);
    if (!native_->timer && ::GetLastError() == ERROR_INVALID_PARAMETER)
        native_->timer = ::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    if (!native_->timer) {
        error_ = QStringLiteral("the timers' clock cannot be made (%1)")
                     .arg(systemError("CreateWaitableTimerExW", ::GetLastError()));
        return;
    }
    native_->notifier = new QWinEventNotifier(native_->timer, this);
    native_->notifier->setEnabled(false);
    connect(native_->notifier, &QWinEventNotifier::activated, this, [this] {
        // The notifier's wait took the timer's signal. Expiries that came
        // since, while the loop was busy, left it signalled once more: take
        // that too, so that the late ones are not made up for.
        ::WaitForSingleObject(native_->timer, 0);
        emit expired();
    });
}

KernelClock::~KernelClock()
{
    if (native_->timer) {
        delete native_->notifier;
        ::CancelWaitableTimer(native_->timer);
        ::CloseHandle(native_->timer);
    }
}

bool KernelClock::isValid() const
{
    return native_->timer != nullptr;
}

void KernelClock::arm(std::chrono::nanoseconds period)
{
    if (!native_->timer)
        return;
    // Disabling the notifier drops an activation it has already posted, so
    // no tick of the old setting follows.
    native_->notifier->setEnabled(false);
    native_->period = period;
    if (period == std::chrono::nanoseconds::zero()) {
        ::CancelWaitableTimer(native_->timer);
        // An expiry already signalled is forgotten.
        ::WaitForSingleObject(native_->timer, 0);
        return;
    }
    // Relative to now (a negative due time, in 100 ns units), then every
    // period. Setting the timer also clears a signal not yet taken.
    LARGE_INTEGER due;
    due.QuadPart = -LONGLONG(period.count() / 100);
    const auto periodMs = std::chrono::duration_cast<std::chrono::milliseconds>(period);
    if (!::SetWaitableTimer(native_->timer, &due, LONG(periodMs.count()), nullptr, nullptr,
                            FALSE)) {
        const DWORD number = ::GetLastError();
        native_->period = std::chrono::nanoseconds::zero();
        throw RuntimeError::internal(systemError("SetWaitableTimer", number));
    }
    native_->armedAt = std::chrono::steady_clock::now();
    native_->notifier->setEnabled(true);
}

KernelClock::Setting KernelClock::setting() const
{
    if (!native_->timer || native_->period == std::chrono::nanoseconds::zero())
        return {};
    const auto elapsed = std::chrono::steady_clock::now() - native_->armedAt;
    const auto intoPeriod = std::chrono::nanoseconds(elapsed) % native_->period;
    return {native_->period, native_->period - intoPeriod};
}
