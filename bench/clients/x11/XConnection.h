// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <memory>
#include <vector>

struct xcb_connection_t;

// A connection of the bench's own to the X server, as a second client beside
// the game: it sends keys and clicks with XTEST as if typed, and can ask
// DAMAGE to report when a window's pixels change. The connection's events
// are read by its owner.
class XConnection
{
public:
    // Connects to $DISPLAY. Nothing, with the reason in *why, when this
    // process does not run on X11 or the server lacks XTEST or DAMAGE.
    static std::unique_ptr<XConnection> open(QString *why);
    // The same, whatever this process's platform: the X server named by
    // $DISPLAY that a nested compositor takes its keys from.
    static std::unique_ptr<XConnection> openDisplay(QString *why);
    ~XConnection();
    XConnection(const XConnection &) = delete;
    XConnection &operator=(const XConnection &) = delete;

    xcb_connection_t *connection() const { return connection_; }
    int fileDescriptor() const;
    // The response type of a DamageNotify event on this connection.
    int damageEvent() const { return damageEvent_; }

    // Reports every change of the window's pixels from now on.
    void watch(quintptr window);
    // The keycode that types a character (a lowercase letter), or 0.
    quint8 keycodeFor(char character) const;

    // Sends a key press or release as typed on the keyboard; returns the
    // monotonic time (ns) just before it was sent.
    qint64 press(quint8 keycode);
    void release(quint8 keycode);
    // Moves the pointer to a point of the screen and clicks the left button there.
    void click(int x, int y);

    // The colour of one pixel of a window, 0xRRGGBB, as the server holds it;
    // -1 when it cannot be read.
    qint64 pixel(quintptr window, int x, int y);

private:
    XConnection(xcb_connection_t *connection, int damageEvent);

    xcb_connection_t *connection_;
    int damageEvent_;
    std::vector<quint32> keysyms_;
    quint8 firstKeycode_ = 0;
    quint8 keysymsPerKeycode_ = 0;
};
