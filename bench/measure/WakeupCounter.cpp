// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "measure/WakeupCounter.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>

// Counts what happens between start() and stop(): an event filter on the application tallies timer
// and socket events by receiver, and a connection to the event dispatcher adds up the wake-ups.
// The totals stay readable after stop() and are cleared by the next start().
WakeupCounter::WakeupCounter(QObject *parent) : QObject(parent) {}

WakeupCounter::~WakeupCounter()
{
    stop();
}

void WakeupCounter::start(const QObject *ignored)
{
    ignored_ = ignored;
    timerEvents_ = 0;
    loopWakeups_ = 0;
    receivers_.clear();
    active_ = true;
    QCoreApplication::instance()->installEventFilter(this);
    // Expects a stopped counter: a second connection made while the first still stands would count
    // each wake-up twice.
    awake_ = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
                     [this] { ++loopWakeups_; });
}

void WakeupCounter::stop()
{
    // Lets the destructor follow an explicit stop() without undoing things twice.
    if (!active_)
        return;
    active_ = false;
    disconnect(awake_);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool WakeupCounter::eventFilter(QObject *watched, QEvent *event)
{
    const bool clock = event->type() == QEvent::Timer || event->type() == QEvent::SockAct;
    if (active_ && clock && watched != ignored_) {
        ++timerEvents_;
        QString name = (event->type() == QEvent::Timer ? QStringLiteral("timer: ")
                                                       : QStringLiteral("socket: "))
            + QString::fromLatin1(watched->metaObject()->className());
        if (!watched->objectName().isEmpty())
            name += QLatin1Char(' ') + watched->objectName();
        ++receivers_[name];
    }
    // False lets the event go on to its receiver, so counting does not change what the application
    // does.
    return false;
}
