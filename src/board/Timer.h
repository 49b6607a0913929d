#pragma once

#include <QObject>
#include <QTimer>

// An interval timer: while Enabled and with an Interval above 0 it emits
// tick() every Interval milliseconds, on a precise (not coarse) Qt timer.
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
    bool isTicking() const { return timer_.isActive(); }

signals:
    void tick();

private:
    void apply(bool restart);

    QTimer timer_;
    qint32 interval_ = 0;
    bool enabled_ = true;
};
