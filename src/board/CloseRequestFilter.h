#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>
#include <optional>

class QWindow;

// While a modal box is open, Qt refuses a request to close a window that the
// box blocks. This filter sees such a request from the window system and
// hands the window to its handler, which may act on it (returning true) or
// leave it to Qt.
//
// How a close request looks differs by platform, one file each: on X11 the
// window manager's WM_DELETE_WINDOW message (CloseRequestFilter_xcb.cpp), on
// Windows the WM_CLOSE message (CloseRequestFilter_win.cpp). Wayland needs no
// filter: Qt's xdg-shell support answers the compositor's close request with
// QWindow::close(), which a modal box does not block.
class CloseRequestFilter : public QAbstractNativeEventFilter
{
public:
    using Handler = std::function<bool(QWindow *blockedWindow)>;

    explicit CloseRequestFilter(Handler handler);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // The native id of the window that a native event asks to close, if it is
    // such a request.
    static std::optional<quintptr> closeRequestFor(const QByteArray &eventType, void *message);

    Handler handler_;
};
