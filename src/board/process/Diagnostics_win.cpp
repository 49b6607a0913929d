// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/process/Diagnostics.h"

#include <QString>

#include <windows.h>

#include <cstdio>

// A windowed program started from the desktop has no standard error: then the
// line goes to the system's debug output, where a debugger or DebugView sees
// it. Started from a console with its output redirected, or under a test
// harness, it has one.
void Diagnostics::writeLine(const QString &line)
{
    const HANDLE standardError = ::GetStdHandle(STD_ERROR_HANDLE);
    if (standardError && standardError != INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
        std::fflush(stderr);
        return;
    }
    ::OutputDebugStringW(reinterpret_cast<const wchar_t *>((line + u'\n').utf16()));
}

QString Diagnostics::noWindowSystemLine()
{
    return QStringLiteral("riflessi: cannot start Qt's Windows platform plugin; "
                          "reinstall the game");
}
