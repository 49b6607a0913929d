// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QTimer;

// An interval timer: while Enabled and with an Interval above 0 it emits
// tick() every Interval milliseconds, on Qt's precise timer. A loop held up
// for several intervals gets one tick, not a burst.
class Timer : public QObject
{
    Q_OBJECT

public:
    explicit Timer(QObject *parent = nullptr);

    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    qint32 Interval() const { return interval_; }
    void setInterval(qint32 milliseconds);

    // Whether ticks are coming: Enabled with an Interval above 0.
    bool isTicking() const;

    // The clock that ticks it, for reading its arming.
    const QTimer &clock() const { return *clock_; }

signals:
    void tick();

private:
    void apply(bool restart);

    QTimer *clock_;
    qint32 interval_ = 0;
    bool enabled_ = true;
};
