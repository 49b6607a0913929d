// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Where the program's own lines go, and the message handler it runs under
// while Qt opens the window system. One file per platform says where a line
// goes, which starts are bound to fail and how a failure is told.
namespace Diagnostics {

// A failure that ends the program: one line for whoever started it, in
// English, and the same for the player, in Italian, with what to do.
struct Failure
{
    QString line;
    QString explanation;
};

// Writes one line for whoever started the program.
void writeLine(const QString &line);

// Whether the player is told in a box of the system's own: on Windows, when
// the program has no standard error (started from the desktop, as Explorer
// starts it); elsewhere never, the line going to standard error.
bool tellsInBox();
// The system's own message box, titled with the program's name, with TEXT
// and an OK button; it returns once the player answers it.
void showBox(const QString &text);

// Tells FAILURE: its line, and its explanation in a box where tellsInBox().
void tell(const Failure &failure);

// Before QApplication is made: the failure that its start is bound to meet
// (a file of the game missing, a setting of the system that sends Qt
// elsewhere), or nothing.
std::optional<Failure> foreseenStartFailure();

// While Qt opens its connection to the window system, a failure is fatal to
// it (it would abort). This handler tells it (noWindowSystem()) and exits
// with status 1 instead; the platform plugin's own complaints on the way are
// left out. Install it before QApplication is made, and remove it once it is.
void startupMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);

// The failure to open the window system.
Failure noWindowSystem();

} // namespace Diagnostics
