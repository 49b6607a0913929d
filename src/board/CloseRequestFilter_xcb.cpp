/*
 * Recognises the window manager's close requests among X11 events and passes the blocked window to
 * the handler. Event type and modal window are tested first, so atoms are looked up only for a
 * client message during a modal box, then kept for later events.
 */
#include "board/CloseRequestFilter.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

quint32 internAtom(xcb_connection_t *connection, const char *name)
{
    // The 1 is only_if_exists: an unknown name yields atom 0 instead of being created.
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, 1, quint16(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return 0;
    const quint32 atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace

CloseRequestFilter::CloseRequestFilter(Handler handler) : handler_(std::move(handler)) {}

bool CloseRequestFilter::knowAtoms()
{
    // A zero atom counts as unknown, so a failed lookup is repeated on the next call.
    if (protocols_ && deleteWindow_)
        return true;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    protocols_ = internAtom(x11->connection(), "WM_PROTOCOLS");
    deleteWindow_ = internAtom(x11->connection(), "WM_DELETE_WINDOW");
    return protocols_ && deleteWindow_;
}

bool CloseRequestFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks events sent by another client: 0xA1 & 0x7f gives 33, XCB_CLIENT_MESSAGE.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    QWindow *modal = QGuiApplication::modalWindow();
    if (!modal)
        return false;
    const auto *request = reinterpret_cast<const xcb_client_message_event_t *>(event);
    // data32 is meaningful only for format 32, and knowAtoms() must run before the atoms are
    // compared.
    if (request->format != 32 || !knowAtoms() || request->type != protocols_
        || request->data.data32[0] != deleteWindow_)
        return false;
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window != modal && window->handle() && window->winId() == request->window)
            return handler_(window);
    }
    return false;
}
