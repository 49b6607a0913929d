// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "measure/PaintWatcher.h"

#include "measure/MonotonicClock.h"

#include <QEventLoop>
#include <QTimer>

// Delivers watched events itself and counts each one after its handler has returned, so that a
// caller can wait for finished work. watch() must come first, since the filter ignores pairs
// without a record. waitFor() then runs a nested event loop, which the filter's signal or a
// timeout ends.
PaintWatcher::PaintWatcher(QObject *parent) : QObject(parent) {}

void PaintWatcher::watch(QObject *object, QEvent::Type type)
{
    // Watching the same pair again replaces its record, so its count starts over from 0.
    records_.insert({object, int(type)}, Record{});
    object->installEventFilter(this);
}

int PaintWatcher::finished(const QObject *object, QEvent::Type type) const
{
    return records_.value({object, int(type)}).finished;
}

qint64 PaintWatcher::lastFinishedAt(const QObject *object, QEvent::Type type) const
{
    return records_.value({object, int(type)}).lastFinishedAt;
}

bool PaintWatcher::waitFor(const QObject *object, QEvent::Type type, int before, int timeoutMs)
{
    // The event may have finished before the call; waiting for another could then last until the
    // timeout.
    if (finished(object, type) > before)
        return true;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &PaintWatcher::eventFinished, &loop,
            [&loop, object, type](const QObject *done, int doneType) {
                if (done == object && doneType == int(type))
                    loop.quit();
            });
    guard.start(timeoutMs);
    loop.exec();
    return finished(object, type) > before;
}

bool PaintWatcher::eventFilter(QObject *watched, QEvent *event)
{
    const Key key{watched, int(event->type())};
    if (!records_.contains(key))
        return false;
    // QObject::event is public; the call reaches the widget's own handler.
    static_cast<QObject *>(watched)->event(event);
    const qint64 now = monotonicNs();
    // Looked up only after the handler has run: a handler that watches something more can rehash
    // the table and leave an earlier reference dangling.
    Record &record = records_[key];
    record.lastFinishedAt = now;
    ++record.finished;
    emit eventFinished(watched, key.second);
    return true;
}
