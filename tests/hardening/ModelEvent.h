// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <Qt>

// One step of a randomized game: what the player, the clock or the test does.
struct ModelEvent
{
    enum class Kind {
        Tick,        // a tick of lane `lane`'s timer
        RealKey,     // key `code` to the focused control, preview first
        HandlerKey,  // key `code` straight to the window's key handler
        MouseToggle, // a mouse click on lane `lane`'s check box
        ClickToggle, // click() on lane `lane`'s check box
        MouseVia,    // a mouse click on "Via"
        ClickVia,    // click() on "Via"
        AnswerOk,    // from now on verdict boxes are answered with OK
    };

    Kind kind = Kind::Tick;
    int lane = 0;
    char16_t code = 0;

    QString describe() const;
};
