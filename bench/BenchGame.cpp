// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "BenchGame.h"

#include "Report.h"

#include "board/Toolkit.h"

// Adds a note with the phase and exit status only if the game has ended; otherwise the report is
// untouched.
bool BenchGame::endedDuring(Report &report, const QString &phase) const
{
    if (!toolkit.hasEnded())
        return false;
    report.addNote(
        QStringLiteral("the game ended during %1, status %2").arg(phase).arg(toolkit.exitStatus()));
    return true;
}
