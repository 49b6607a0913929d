#pragma once

#include <QObject>
#include <QString>

#include <chrono>

class QSocketNotifier;

// A periodic clock on the kernel's monotonic clock: a timerfd that the event
// loop watches through a socket notifier. Unlike QTimer, whose event
// dispatcher waits in whole milliseconds, it expires at the nanosecond the
// kernel was given. Expiries that the event loop was too busy to see come as
// one expired(), never as a burst.
class KernelClock : public QObject
{
    Q_OBJECT

public:
    explicit KernelClock(QObject *parent = nullptr);
    ~KernelClock() override;

    // Whether the timerfd could be created; if not, error() says why.
    bool isValid() const { return fd_ >= 0; }
    QString error() const { return error_; }

    // Expires every `period` from now on; a running clock starts again from now.
    void start(std::chrono::milliseconds period);
    // Disarmed: no expiry until the next start().
    void stop();
    bool isActive() const { return active_; }

    // The arming as the kernel holds it (timerfd_gettime): the period, and the
    // time left to the next expiry. Both zero when disarmed or invalid.
    struct Setting
    {
        std::chrono::nanoseconds period{0};
        std::chrono::nanoseconds remaining{0};
    };
    Setting setting() const;

signals:
    void expired();

private:
    void arm(std::chrono::nanoseconds period);
    void onReadable();

    int fd_ = -1;
    QString error_;
    QSocketNotifier *notifier_ = nullptr;
    bool active_ = false;
};
