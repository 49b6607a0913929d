// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QEvent>
#include <QHash>
#include <QObject>

#include <functional>
#include <vector>

class QWindow;

// What the GUI thread did during real play, as spans on the monotonic clock:
// each tick of a lane (its clock's timer event, the game's handler
// included), each key press on a window (the key handler and the repaint it
// makes included) and each frame a widget's window painted and flushed
// (UpdateRequest), and each widget's Paint. Like PaintWatcher it runs the watched object's own
// event() from its filter, so a span ends when the event has been handled.
class PlayTrace : public QObject
{
    Q_OBJECT

public:
    struct Span
    {
        qint64 start = 0; // ns, monotonic
        qint64 end = 0;
    };
    struct Tick : Span
    {
        int lane = 0;
        bool lit = false; // the tick turned the lane red
    };
    struct Key : Span
    {
        bool scored = false; // the score counted it
    };
    struct Paint : Span
    {
        const QObject *widget = nullptr;
    };

    explicit PlayTrace(QObject *parent = nullptr);

    // A lane's clock (its timer's QTimer), and whether the lane is red.
    void watchTicks(QObject *clock, int lane, std::function<bool()> lit);
    // Key presses on a window, and the score a key that counts raises.
    void watchKeys(QWindow *window, std::function<int()> score);
    void watchFrames(QObject *widget);
    void watchPaints(QObject *widget);

    const std::vector<Tick> &ticks() const { return ticks_; }
    const std::vector<Key> &keys() const { return keys_; }
    const std::vector<Span> &frames() const { return frames_; }
    const std::vector<Paint> &paints() const { return paints_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Lane
    {
        int lane;
        std::function<bool()> lit;
    };

    QHash<const QObject *, Lane> clocks_;
    QHash<const QObject *, std::function<int()>> windows_;
    QList<const QObject *> framed_;
    QList<const QObject *> painted_;
    std::vector<Tick> ticks_;
    std::vector<Key> keys_;
    std::vector<Span> frames_;
    std::vector<Paint> paints_;
};
