// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

class QPoint;
class QWidget;

// What a window's sent frames leave pending in the display server. Qt's X11
// backing store sends a frame's pixels through shared memory, and a later
// paint over pixels sent that way first waits until the server has read them
// (a round trip), then counts everything sent so far as read. settle() does
// that wait while nothing else is due, so that the next paint there (a
// player's hit) goes out without it. Where the window system leaves nothing
// pending, it does nothing.
class FrameSettle
{
public:
    // `sent`: a pixel of the window (its coordinates) painted in a frame sent
    // since the last settle.
    static void settle(QWidget *window, const QPoint &sent);
};
