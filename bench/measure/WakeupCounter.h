// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QMap>
#include <QObject>
#include <QString>

// Counts, while active, the clock events that the application delivers to any
// object (an application-wide event filter): timer events (the lanes' clock
// among them), and socket-notifier activations. Also
// counts the times the event loop wakes up (the event dispatcher's awake
// signal). One object may be left out: the bench's own timer that ends the wait.
class WakeupCounter : public QObject
{
    Q_OBJECT

public:
    explicit WakeupCounter(QObject *parent = nullptr);
    ~WakeupCounter() override;

    void start(const QObject *ignored);
    void stop();

    // Timer events and socket-notifier activations.
    int timerEvents() const { return timerEvents_; }
    int loopWakeups() const { return loopWakeups_; }
    // Those events by kind and receiver, "Timer: Class name" -> count.
    const QMap<QString, int> &receivers() const { return receivers_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const QObject *ignored_ = nullptr;
    bool active_ = false;
    int timerEvents_ = 0;
    int loopWakeups_ = 0;
    QMap<QString, int> receivers_;
    QMetaObject::Connection awake_;
};
