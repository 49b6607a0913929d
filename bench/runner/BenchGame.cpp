// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "runner/BenchGame.h"

#include "measure/Report.h"

#include "board/controls/CommandButton.h"
#include "board/controls/Timer.h"
#include "board/form/Toolkit.h"
#include "play/Constants.h"
#include "play/Form1.h"
#include "play/LaneTable.h"

// Helps the scenarios drive the game: endedDuring() turns an ended toolkit into a note for the
// report, and lightLane() emits a lane's ticks itself instead of waiting for its clock.
bool BenchGame::endedDuring(Report &report, const QString &phase) const
{
    if (!toolkit.hasEnded())
        return false;
    report.addNote(
        QStringLiteral("the game ended during %1, status %2").arg(phase).arg(toolkit.exitStatus()));
    return true;
}

bool BenchGame::lightLane(const Lane &lane) const
{
    for (int tick = 0; tick < LightTick; ++tick)
        emit(form.*lane.timer)->tick();
    // The colour is read back because the ticks alone do not prove that the lane lit.
    return (form.*lane.button)->BackColor() == LitColor;
}
