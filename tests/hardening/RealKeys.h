// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <Qt>

class QWidget;

// Key events delivered the way the platform delivers them: through the
// application's notify(), so the window's key preview runs before the control.
namespace RealKeys {

// The Qt key that a keyboard reports along with a character.
Qt::Key keyOf(char16_t code);

// One key press and its release, aimed at `target`.
void click(QWidget *target, Qt::Key key, const QString &text,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false);

} // namespace RealKeys
