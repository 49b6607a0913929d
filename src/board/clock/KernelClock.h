// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

// The lanes' periodic clock, watched by the event loop. Expiries that the
// event loop was too busy to see come as one expired(), never as a burst.
// One file per platform implements it: on Linux a timerfd on CLOCK_MONOTONIC
// watched by a QSocketNotifier, which expires at the time the kernel was
// given where Qt's dispatcher waits in whole milliseconds
// (KernelClock_linux.cpp); on Windows Qt's precise timer (KernelClock_win.cpp).
class KernelClock : public QObject
{
    Q_OBJECT

public:
    explicit KernelClock(QObject *parent = nullptr);
    ~KernelClock() override;

    // Whether the kernel's timer could be made; if not, error() says why.
    bool isValid() const;
    QString error() const { return error_; }

    // Expires every `period` from now on; a running clock starts again from now.
    void start(std::chrono::milliseconds period);
    // Disarmed: no expiry until the next start(), not even one already due.
    void stop();
    bool isActive() const { return active_; }

    // The arming: the period, and the time left to the next expiry. Both zero
    // when disarmed or invalid.
    struct Setting
    {
        std::chrono::nanoseconds period{0};
        std::chrono::nanoseconds remaining{0};
    };
    Setting setting() const;

signals:
    void expired();

private:
    friend class KernelClockPaths;
    struct Native;

    void arm(std::chrono::nanoseconds period);

    std::unique_ptr<Native> native_;
    QString error_;
    bool active_ = false;
};
