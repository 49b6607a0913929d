// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/clock/KernelClock.h"

#include "board/process/RuntimeError.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

timespec toTimespec(std::chrono::nanoseconds value)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(value);
    return {time_t(seconds.count()), long((value - seconds).count())};
}

std::chrono::nanoseconds fromTimespec(const timespec &value)
{
    return std::chrono::seconds(value.tv_sec) + std::chrono::nanoseconds(value.tv_nsec);
}

QString systemError(const char *call, int number)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(call),
                                        QString::fromLocal8Bit(std::strerror(number)));
}

} // namespace

// A timerfd, and the notifier through which the event loop watches it.
struct KernelClock::Native
{
    int fd = -1;
    QSocketNotifier *notifier = nullptr;
};

KernelClock::KernelClock(QObject *parent) : QObject(parent), native_(std::make_unique<Native>())
{
    native_->fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (native_->fd < 0) {
        const int number = errno;
        error_ = QStringLiteral("the timers' clock cannot be made (%1)")
                     .arg(systemError("timerfd_create", number));
        return;
    }
    // A disarmed timerfd never becomes readable, so the notifier can stay on.
    native_->notifier = new QSocketNotifier(qintptr(native_->fd), QSocketNotifier::Read, this);
    connect(native_->notifier, &QSocketNotifier::activated, this, [this] {
        // The count of expiries since the last read; more than one means the
        // loop was late, and the late ones are not made up for.
        std::uint64_t expiries = 0;
        const ssize_t got = ::read(native_->fd, &expiries, sizeof expiries);
        if (got != ssize_t(sizeof expiries) || expiries == 0)
            return; // nothing due: re-armed or disarmed since the fd became readable
        emit expired();
    });
}

KernelClock::~KernelClock()
{
    if (native_->fd >= 0) {
        delete native_->notifier;
        ::close(native_->fd);
    }
}

bool KernelClock::isValid() const
{
    return native_->fd >= 0;
}

void KernelClock::arm(std::chrono::nanoseconds period)
{
    if (native_->fd < 0)
        return;
    // Relative to now; a zero value disarms. Setting the time also forgets any
    // expiry not yet read, so no tick of the old setting follows.
    itimerspec arming{};
    arming.it_interval = toTimespec(period);
    arming.it_value = arming.it_interval;
    if (::timerfd_settime(native_->fd, 0, &arming, nullptr) != 0) {
        const int number = errno;
        throw RuntimeError::internal(systemError("timerfd_settime", number));
    }
}

KernelClock::Setting KernelClock::setting() const
{
    itimerspec arming{};
    if (native_->fd < 0 || ::timerfd_gettime(native_->fd, &arming) != 0)
        return {};
    return {fromTimespec(arming.it_interval), fromTimespec(arming.it_value)};
}
