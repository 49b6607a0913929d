// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/process/Diagnostics.h"

#include <cstdlib>
#include <cstring>

// Tells a failure by its line first, as showBox() returns only once answered; startupMessage()
// turns Qt's fatal message into such a failure.
void Diagnostics::tell(const Failure &failure)
{
    writeLine(failure.line);
    if (tellsInBox())
        showBox(failure.explanation);
}

void Diagnostics::startupMessage(QtMsgType type, const QMessageLogContext &context,
                                 const QString &message)
{
    if (type == QtFatalMsg) {
        tell(noWindowSystem());
        // Returning would let Qt abort; _Exit skips static destructors and atexit handlers.
        std::_Exit(1);
    }
    if (context.category && std::strncmp(context.category, "qt.qpa.", 7) == 0)
        return;
    writeLine(qFormatLogMessage(type, context, message));
}
