// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/process/CloseRequestFilter.h"

#include <QByteArray>

#include <windows.h>

std::optional<CloseRequestFilter::Request>
CloseRequestFilter::requestIn(const QByteArray &eventType, void *message)
{
    if (eventType != "windows_generic_MSG")
        return std::nullopt;
    const auto *msg = static_cast<const MSG *>(message);
    // The close button, Alt+F4, the window menu's and the taskbar's Close all
    // end in WM_CLOSE.
    if (msg->message == WM_CLOSE)
        return Request{Request::Close, quintptr(msg->hwnd)};
    // Qt disables a window that a modal box blocks by setting WS_DISABLED.
    if (msg->message == WM_STYLECHANGING && msg->wParam == WPARAM(GWL_STYLE)) {
        const auto *change = reinterpret_cast<const STYLESTRUCT *>(msg->lParam);
        if ((change->styleNew & WS_DISABLED) && !(change->styleOld & WS_DISABLED))
            return Request{Request::StayClosable, quintptr(msg->hwnd)};
    }
    return std::nullopt;
}

void CloseRequestFilter::keepClosable(void *message)
{
    // The style the window gets is the one left in the message.
    auto *change = reinterpret_cast<STYLESTRUCT *>(static_cast<MSG *>(message)->lParam);
    change->styleNew &= ~DWORD(WS_DISABLED);
}
