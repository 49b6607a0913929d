#include "board/CloseRequestFilter.h"

#include <QByteArray>

#include <windows.h>

std::optional<quintptr> CloseRequestFilter::closeRequestFor(const QByteArray &eventType,
                                                            void *message)
{
    if (eventType != "windows_generic_MSG")
        return std::nullopt;
    // The close button, Alt+F4 and the window menu's Close all end in WM_CLOSE.
    const auto *msg = static_cast<const MSG *>(message);
    if (msg->message != WM_CLOSE)
        return std::nullopt;
    return quintptr(msg->hwnd);
}
