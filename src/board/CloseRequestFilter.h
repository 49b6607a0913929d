#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>

class QWindow;

// While a modal box is open, Qt refuses the window manager's request to close
// a window the box blocks. This filter sees such a request on X11 and hands it
// to its handler, which may act on it (returning true) or leave it to Qt.
// Wayland needs no such filter: Qt's xdg-shell support answers the
// compositor's close request with QWindow::close(), which a modal box does not
// block (the Wayland end-to-end suite closes the board under the verdict box).
class CloseRequestFilter : public QAbstractNativeEventFilter
{
public:
    using Handler = std::function<bool(QWindow *blockedWindow)>;

    explicit CloseRequestFilter(Handler handler);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    bool knowAtoms();

    Handler handler_;
    quint32 protocols_ = 0;
    quint32 deleteWindow_ = 0;
};
