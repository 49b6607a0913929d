// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/process/CloseRequestFilter.h"

#include <QGuiApplication>
#include <QWindow>

// Passes a native close request for a window behind the current modal one to close_, once accepts_
// agrees; anything else returns false and goes on to Qt.
CloseRequestFilter::CloseRequestFilter(Accepts accepts, Close close)
    : accepts_(std::move(accepts)), close_(std::move(close))
{}

bool CloseRequestFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    QWindow *modal = QGuiApplication::modalWindow();
    if (!modal)
        return false;
    const std::optional<Request> request = requestIn(eventType, message);
    if (!request)
        return false;
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        // winId() would create a native window where none exists yet, so handle() is tested first.
        if (window == modal || !window->handle() || quintptr(window->winId()) != request->window)
            continue;
        if (!accepts_(window))
            return false;
        if (request->kind == Request::StayClosable) {
            keepClosable(message);
            return false; // the window system goes on with the changed request
        }
        close_(window);
        // True stops the event here, so Qt does not get the request it would refuse.
        return true;
    }
    return false;
}
