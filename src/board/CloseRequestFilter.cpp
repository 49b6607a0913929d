/*
 * Matches a native close request to a top-level window other than the open modal one, and lets the
 * handler's answer decide whether Qt still processes the event.
 */
#include "board/CloseRequestFilter.h"

#include <QGuiApplication>
#include <QWindow>

CloseRequestFilter::CloseRequestFilter(Handler handler) : handler_(std::move(handler)) {}

bool CloseRequestFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    QWindow *modal = QGuiApplication::modalWindow();
    if (!modal)
        return false;
    const std::optional<quintptr> requested = closeRequestFor(eventType, message);
    if (!requested)
        return false;
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        // handle() is tested first because winId() would create a native window where none exists
        // yet.
        if (window != modal && window->handle() && quintptr(window->winId()) == *requested)
            return handler_(window);
    }
    return false;
}
