// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>
#include <optional>

class QWindow;

// While a modal box is open, Qt refuses a request to close a window that the
// box blocks. This filter sees such a request from the window system and
// hands it to its handler for the windows that the handler accepts.
//
// How a close request looks, and what keeps a blocked window able to make
// one, differ by platform, one file each:
// - X11 (CloseRequestFilter_xcb.cpp): the window manager's WM_DELETE_WINDOW
//   message; the window manager offers it whatever the program blocks.
// - Windows (CloseRequestFilter_win.cpp): WM_CLOSE. Qt disables a blocked
//   window (WS_DISABLED), and Windows then ignores its close button; the
//   filter keeps an accepted window enabled, as Qt still keeps its input from
//   it, so that the close button and the taskbar's Close still reach it.
// - Wayland needs no filter: Qt's xdg-shell support answers the compositor's
//   close request with QWindow::close(), which a modal box does not block.
class CloseRequestFilter : public QAbstractNativeEventFilter
{
public:
    // Whether the program takes this window's close request while a box blocks it.
    using Accepts = std::function<bool(QWindow *window)>;
    // Acts on the close request of an accepted window.
    using Close = std::function<void(QWindow *window)>;

    CloseRequestFilter(Accepts accepts, Close close);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // What a native event asks of a top-level window, by its native id.
    struct Request
    {
        enum Kind {
            Close,       // to close the window
            StayClosable // to take from it what would keep it from asking to close
        };
        Kind kind;
        quintptr window;
    };
    static std::optional<Request> requestIn(const QByteArray &eventType, void *message);
    // Changes the native event of a StayClosable request so that the window
    // stays able to ask to close.
    static void keepClosable(void *message);

    Accepts accepts_;
    Close close_;
};
