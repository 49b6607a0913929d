// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/process/CloseRequestFilter.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

quint32 internAtom(xcb_connection_t *connection, const char *name)
{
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

std::optional<CloseRequestFilter::Request>
CloseRequestFilter::requestIn(const QByteArray &eventType, void *message)
{
    if (eventType != "xcb_generic_event_t")
        return std::nullopt;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return std::nullopt;
    const auto *request = reinterpret_cast<const xcb_client_message_event_t *>(event);
    if (request->format != 32)
        return std::nullopt;
    // Only a client message that arrives while a box is open comes this far,
    // so the two atoms are looked up when needed rather than kept.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    const quint32 protocols = internAtom(x11->connection(), "WM_PROTOCOLS");
    const quint32 deleteWindow = internAtom(x11->connection(), "WM_DELETE_WINDOW");
    if (!protocols || !deleteWindow || request->type != protocols
        || request->data.data32[0] != deleteWindow)
        return std::nullopt;
    return Request{Request::Close, quintptr(request->window)};
}

// The window manager offers to close a window whatever the program blocks.
void CloseRequestFilter::keepClosable(void *) {}
