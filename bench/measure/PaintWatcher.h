// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QEvent>
#include <QHash>
#include <QObject>

#include <utility>

// Tells when an event has been handled, not just received: for each watched
// object and event type it runs the object's own event() from the filter,
// notes the monotonic time once that returns, and stops the event there.
// Used on Paint (a widget has finished painting) and UpdateRequest (a window
// has painted and flushed a frame).
class PaintWatcher : public QObject
{
    Q_OBJECT

public:
    explicit PaintWatcher(QObject *parent = nullptr);

    void watch(QObject *object, QEvent::Type type);

    // How many such events have finished, and when the last one did (ns, monotonic).
    int finished(const QObject *object, QEvent::Type type) const;
    qint64 lastFinishedAt(const QObject *object, QEvent::Type type) const;

    // Runs the event loop until the object has finished more than `before`
    // such events, or timeoutMs has passed. Returns whether it did.
    bool waitFor(const QObject *object, QEvent::Type type, int before, int timeoutMs);

signals:
    void eventFinished(const QObject *object, int type);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Record
    {
        int finished = 0;
        qint64 lastFinishedAt = 0;
    };
    using Key = std::pair<const QObject *, int>;

    QHash<Key, Record> records_;
};
