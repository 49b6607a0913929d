// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/process/Diagnostics.h"

#include <cstdio>

// Standard error, as the terminal or the session's log has it.
void Diagnostics::writeLine(const QString &line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

bool Diagnostics::tellsInBox()
{
    return false;
}

// Not reached: the line on standard error says it all.
void Diagnostics::showBox(const QString &) {}

// Qt finds its platform plugin wherever the system's Qt puts it; what fails
// is the display, which only opening it tells.
std::optional<Diagnostics::Failure> Diagnostics::foreseenStartFailure()
{
    return std::nullopt;
}

Diagnostics::Failure Diagnostics::noWindowSystem()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return {QStringLiteral("riflessi: cannot open a display (DISPLAY is not set); "
                               "start it from a graphical session"),
                {}};
    return {QStringLiteral("riflessi: cannot open the display \"%1\"; "
                           "start it from a graphical session")
                .arg(QString::fromLocal8Bit(display)),
            {}};
}
