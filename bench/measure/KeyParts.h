// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

class PlayTrace;
class Report;
class XPlayer;

// Where real play's keys spent their time: each key the player timed, split
// by the GUI thread's trace into sending to the window's key event, the
// handler up to the repaint, the repaint and its flush, and the flush to the
// damage the player saw; with what the GUI thread was busy with meanwhile and
// which widgets it painted in the key's frame and the one after. Keys reach
// the window in the order they were sent, so the n-th key sent is the n-th
// key the trace saw.
class KeyParts
{
public:
    // Adds the medians of all keys and the means of those over `threshold`
    // (ms) to the report, as details labelled with `what`.
    static void describe(Report &report, const QString &what, const XPlayer &player,
                         const PlayTrace &trace, double threshold);
};
