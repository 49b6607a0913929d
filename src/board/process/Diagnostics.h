// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

class QString;

// Where the program's own lines go, and the message handler it runs under
// while Qt opens the window system. One file per platform says where a line
// goes and how a window system that cannot be opened is named.
namespace Diagnostics {

// Writes one line for whoever started the program.
void writeLine(const QString &line);

// While Qt opens its connection to the window system, a failure is fatal to
// it (it would abort). This handler says it in one line and exits with
// status 1 instead; the platform plugin's own complaints on the way are left
// out. Install it before QApplication is made, and remove it once it is.
void startupMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);

// The line that says the window system could not be opened.
QString noWindowSystemLine();

} // namespace Diagnostics
