// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "ModelEvent.h"

namespace {

// Puts an event into words for a failure report. describe() picks a sentence by kind and fills in
// the lane or the character. character() quotes visible ASCII beside its code, so 'a' gives 'a'
// (U+0061), and shows other codes alone, so 0x1b gives U+001B.
QString character(char16_t code)
{
    const QString hex = QStringLiteral("U+%1").arg(int(code), 4, 16, QLatin1Char('0')).toUpper();
    if (code > 0x20 && code < 0x7f)
        return QStringLiteral("'%1' (%2)").arg(QChar(code)).arg(hex);
    return hex;
}

} // namespace

// Events that differ need different texts, because ModelTest merges neighbours with equal text
// into one line.
QString ModelEvent::describe() const
{
    switch (kind) {
    case Kind::Tick:
        return QStringLiteral("tick of Timer%1").arg(lane);
    case Kind::RealKey:
        return QStringLiteral("key %1 to the focused control").arg(character(code));
    case Kind::HandlerKey:
        return QStringLiteral("key %1 to form_keypress").arg(character(code));
    case Kind::MouseToggle:
        return QStringLiteral("mouse click on Check%1").arg(lane);
    case Kind::ClickToggle:
        return QStringLiteral("Check%1.click()").arg(lane);
    case Kind::MouseVia:
        return QStringLiteral("mouse click on Via");
    case Kind::ClickVia:
        return QStringLiteral("Via.click()");
    case Kind::AnswerOk:
        return QStringLiteral("answer verdict boxes with OK from now on");
    }
    return QString();
}
