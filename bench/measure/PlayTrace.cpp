// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "measure/PlayTrace.h"

#include "measure/MonotonicClock.h"

#include <QWindow>

// Records when the GUI thread was busy, and with what, by running the watched objects' events from
// an event filter and timing each call. The watch functions register objects by role, and the
// filter matches event type and role before it takes an event over. Ticks, keys and paints are
// appended when their handler returns, frames in the order they begin.
PlayTrace::PlayTrace(QObject *parent) : QObject(parent) {}

void PlayTrace::watchTicks(QObject *clock, int lane, std::function<bool()> lit)
{
    clocks_.insert(clock, {lane, std::move(lit)});
    clock->installEventFilter(this);
}

void PlayTrace::watchKeys(QWindow *window, std::function<int()> score)
{
    windows_.insert(window, std::move(score));
    window->installEventFilter(this);
}

void PlayTrace::watchFrames(QObject *widget)
{
    framed_.append(widget);
    widget->installEventFilter(this);
}

void PlayTrace::watchPaints(QObject *widget)
{
    painted_.append(widget);
    widget->installEventFilter(this);
}

bool PlayTrace::eventFilter(QObject *watched, QEvent *event)
{
    // QObject::event is public; the call reaches the object's own handler.
    const auto handle = [&] {
        const qint64 start = monotonicNs();
        static_cast<QObject *>(watched)->event(event);
        return Span{start, monotonicNs()};
    };
    switch (event->type()) {
    case QEvent::Timer:
        if (const auto it = clocks_.constFind(watched); it != clocks_.cend()) {
            const bool before = it->lit();
            const Span span = handle();
            // Marks only a tick that turned the lane from unlit to lit; one that finds it already
            // lit doesn't count.
            ticks_.push_back({span, it->lane, !before && it->lit()});
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (const auto it = windows_.constFind(watched); it != windows_.cend()) {
            const int before = (*it)();
            const Span span = handle();
            // A key counts as scored if the score rose while its handler ran, so the score is read
            // on both sides of the call.
            keys_.push_back({span, (*it)() > before});
            return true;
        }
        break;
    case QEvent::UpdateRequest:
        if (framed_.contains(watched)) {
            // Frames nest (a repaint() inside a key press): the span is kept in
            // the order frames began.
            const std::size_t at = frames_.size();
            // The slot is taken before the handler runs, so a frame nested in this one lands
            // behind it: the outer gets index 0 and the inner 1, although the inner ends first.
            frames_.emplace_back();
            frames_[at] = handle();
            return true;
        }
        break;
    case QEvent::Paint:
        if (painted_.contains(watched)) {
            const Span span = handle();
            paints_.push_back({span, watched});
            return true;
        }
        break;
    default:
        break;
    }
    // Events that no role claims go on to the object as usual; returning true for them would
    // swallow them unhandled.
    return false;
}
