// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/clock/KernelClock.h"

#include "board/clock/KernelClockPaths.h"
#include "board/process/RuntimeError.h"

#include <QWinEventNotifier>

#include <windows.h>

#include <mmsystem.h>

#include <algorithm>

// Three ways to keep the lanes' time, the best one the system grants:
//
//   periodic   a high-resolution waitable timer armed with a period (Windows
//              10 1803 and later);
//   one-shot   the same timer armed once per tick, at due times on a fixed
//              grid, where arming it with a period is refused (Windows 10
//              1809 answers ERROR_INVALID_PARAMETER);
//   fallback   a waitable timer without high resolution, where the flag is
//              refused at creation (before 1803). Such a timer expires on the
//              system's timer tick, 15.6 ms unless raised, so the clock
//              raises the timer resolution to 1 ms while it is armed.
//
// Every path keeps the same promises: nothing after a stop or a re-arm from
// the setting before, and one expired() for however many expiries the event
// loop was too busy to see.

namespace {

using std::chrono::nanoseconds;
using std::chrono::steady_clock;

// A timer that keeps to the due time given rather than to the system's timer
// tick; Windows 10 1803 and later.
constexpr DWORD HighResolutionTimer = 0x00000002; // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
// The system's timer resolution while a fallback clock is armed.
constexpr UINT RaisedResolutionMs = 1;

constexpr QLatin1String Periodic("periodic");
constexpr QLatin1String OneShot("one-shot");
constexpr QLatin1String Fallback("fallback");

QString systemError(const char *call, DWORD number)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(call), qt_error_string(int(number)));
}

} // namespace

// The waitable timer, the notifier through which the event loop watches it,
// and the arming as this clock last set it (Windows gives no reading of a
// waitable timer's due time).
struct KernelClock::Native
{
    HANDLE timer = nullptr;
    QWinEventNotifier *notifier = nullptr;
    bool highResolution = false;
    // Learnt on the first arming that the system refuses a period.
    bool oneShot = false;
    bool resolutionRaised = false;

    nanoseconds period{0};
    // The grid of due times: armedAt + k * period.
    steady_clock::time_point armedAt;
    // One-shot: the due time the timer is armed for.
    steady_clock::time_point due;
    // No expiry of this arming can come before: an activation that the
    // notifier's wait thread took before a re-arm, and posted after it, is
    // of the setting before.
    steady_clock::time_point earliest;

    // The refusals of an older Windows, played by the tests on a system that
    // grants everything (KernelClockPaths::force); never set by the game.
    bool refuseHighResolution = false;
    bool refusePeriod = false;

    void open(KernelClock *clock);
    void close();
    HANDLE create(DWORD flags) const;
    bool set(nanoseconds fromNow, LONG periodMs);
    void keepResolutionRaised(bool raised);
    void take(KernelClock *clock);
};

HANDLE KernelClock::Native::create(DWORD flags) const
{
    if ((flags & HighResolutionTimer) && refuseHighResolution) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return ::CreateWaitableTimerExW(nullptr, nullptr, flags, TIMER_ALL_ACCESS);
}

void KernelClock::Native::open(KernelClock *clock)
{
    highResolution = true;
    timer = create(HighResolutionTimer);
    if (!timer && ::GetLastError() == ERROR_INVALID_PARAMETER) {
        highResolution = false;
        timer = create(0);
    }
    if (!timer) {
        clock->error_ = QStringLiteral("the timers' clock cannot be made (%1)")
                            .arg(systemError("CreateWaitableTimerExW", ::GetLastError()));
        return;
    }
    notifier = new QWinEventNotifier(timer, clock);
    notifier->setEnabled(false);
    QObject::connect(notifier, &QWinEventNotifier::activated, clock,
                     [this, clock] { take(clock); });
}

void KernelClock::Native::close()
{
    if (!timer)
        return;
    delete notifier;
    notifier = nullptr;
    ::CancelWaitableTimer(timer);
    ::CloseHandle(timer);
    timer = nullptr;
    keepResolutionRaised(false);
}

// Arms the timer to expire `fromNow` (in 100 ns units, at least one), then
// every `periodMs` if that is not 0. Arming also clears a signal not yet taken.
bool KernelClock::Native::set(nanoseconds fromNow, LONG periodMs)
{
    if (periodMs != 0 && refusePeriod) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    LARGE_INTEGER relative;
    relative.QuadPart = -std::max<LONGLONG>(1, LONGLONG(fromNow.count() / 100));
    return ::SetWaitableTimer(timer, &relative, periodMs, nullptr, nullptr, FALSE);
}

void KernelClock::Native::keepResolutionRaised(bool raised)
{
    if (raised == resolutionRaised)
        return;
    if (raised)
        resolutionRaised = ::timeBeginPeriod(RaisedResolutionMs) == TIMERR_NOERROR;
    else {
        ::timeEndPeriod(RaisedResolutionMs);
        resolutionRaised = false;
    }
}

// The notifier's wait took the timer's signal.
void KernelClock::Native::take(KernelClock *clock)
{
    if (steady_clock::now() < earliest)
        return;
    if (oneShot) {
        // The next due time on the grid that is still ahead: due times missed
        // while the loop was busy give no tick of their own, and the grid
        // keeps the ticks from drifting by the loop's lateness.
        const auto now = steady_clock::now();
        due += period;
        if (due <= now)
            due += ((now - due) / period + 1) * period;
        if (!set(due - now, 0)) {
            const DWORD number = ::GetLastError();
            period = nanoseconds::zero();
            notifier->setEnabled(false);
            throw RuntimeError::internal(systemError("SetWaitableTimer", number));
        }
    } else {
        // Expiries that came since, while the loop was busy, left it
        // signalled once more: take that too, so that the late ones are not
        // made up for.
        ::WaitForSingleObject(timer, 0);
    }
    emit clock->expired();
}

KernelClock::KernelClock(QObject *parent) : QObject(parent), native_(std::make_unique<Native>())
{
    native_->open(this);
}

KernelClock::~KernelClock()
{
    native_->close();
}

bool KernelClock::isValid() const
{
    return native_->timer != nullptr;
}

void KernelClock::arm(std::chrono::nanoseconds period)
{
    Native &n = *native_;
    if (!n.timer)
        return;
    // Disabling the notifier drops an activation it has already posted, so
    // no tick of the old setting follows.
    n.notifier->setEnabled(false);
    n.period = period;
    if (period == nanoseconds::zero()) {
        ::CancelWaitableTimer(n.timer);
        // An expiry already signalled is forgotten.
        ::WaitForSingleObject(n.timer, 0);
        n.keepResolutionRaised(false);
        return;
    }
    n.keepResolutionRaised(!n.highResolution);
    n.armedAt = steady_clock::now();
    n.due = n.armedAt + period;
    n.earliest = n.armedAt + period / 2;
    const auto periodMs = std::chrono::duration_cast<std::chrono::milliseconds>(period);
    bool armed = false;
    if (!n.oneShot) {
        armed = n.set(period, LONG(periodMs.count()));
        // Windows 10 1809 makes a high-resolution timer but refuses it a period.
        if (!armed && ::GetLastError() == ERROR_INVALID_PARAMETER)
            n.oneShot = true;
    }
    if (n.oneShot)
        armed = n.set(n.due - steady_clock::now(), 0);
    if (!armed) {
        const DWORD number = ::GetLastError();
        n.period = nanoseconds::zero();
        n.keepResolutionRaised(false);
        throw RuntimeError::internal(systemError("SetWaitableTimer", number));
    }
    n.notifier->setEnabled(true);
}

KernelClock::Setting KernelClock::setting() const
{
    const Native &n = *native_;
    if (!n.timer || n.period == nanoseconds::zero())
        return {};
    // Every path expires on the grid that the arming started.
    const auto elapsed = nanoseconds(steady_clock::now() - n.armedAt);
    return {n.period, n.period - elapsed % n.period};
}

QStringList KernelClockPaths::all()
{
    return {Periodic, OneShot, Fallback};
}

QString KernelClockPaths::of(const KernelClock &clock)
{
    const KernelClock::Native &n = *clock.native_;
    if (!n.timer)
        return {};
    if (!n.highResolution)
        return Fallback;
    return n.oneShot ? QString(OneShot) : QString(Periodic);
}

bool KernelClockPaths::force(KernelClock &clock, const QString &path)
{
    if (!all().contains(path))
        return false;
    clock.stop();
    KernelClock::Native &n = *clock.native_;
    n.close();
    n.oneShot = false;
    n.refuseHighResolution = path == Fallback;
    n.refusePeriod = path == OneShot;
    clock.error_.clear();
    n.open(&clock);
    return clock.isValid();
}
