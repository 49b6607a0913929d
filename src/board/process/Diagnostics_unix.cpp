// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/process/Diagnostics.h"

#include <QString>

#include <cstdio>

// Standard error, as the terminal or the session's log has it.
void Diagnostics::writeLine(const QString &line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

QString Diagnostics::noWindowSystemLine()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("riflessi: cannot open a display (DISPLAY is not set); "
                              "start it from a graphical session");
    return QStringLiteral("riflessi: cannot open the display \"%1\"; "
                          "start it from a graphical session")
        .arg(QString::fromLocal8Bit(display));
}
