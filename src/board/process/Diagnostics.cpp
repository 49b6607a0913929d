// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/process/Diagnostics.h"

#include <QString>

#include <cstdlib>
#include <cstring>

void Diagnostics::startupMessage(QtMsgType type, const QMessageLogContext &context,
                                 const QString &message)
{
    if (type == QtFatalMsg) {
        writeLine(noWindowSystemLine());
        std::_Exit(1);
    }
    if (context.category && std::strncmp(context.category, "qt.qpa.", 7) == 0)
        return;
    writeLine(qFormatLogMessage(type, context, message));
}
