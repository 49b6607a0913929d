// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "RealKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

namespace RealKeys {

// Builds keyboard events from characters and sends them to a widget. keyOf() maps a code to its Qt
// key, 'a' and 'A' both to Key_A, and gives Key_unknown for codes outside its ranges, such as
// 0x80. click() sends a press and then a release, and each is fully handled before the next step.
Qt::Key keyOf(char16_t code)
{
    switch (code) {
    case 0x08:
        return Qt::Key_Backspace;
    case 0x09:
        return Qt::Key_Tab;
    case 0x0d:
        return Qt::Key_Return;
    case 0x1b:
        return Qt::Key_Escape;
    case 0x7f:
        return Qt::Key_Delete;
    default:
        break;
    }
    // Printable Latin-1 keys are named by their upper-case character.
    if ((code >= 0x20 && code < 0x7f) || (code >= 0xa0 && code <= 0xff))
        return Qt::Key(QChar(code).toUpper().unicode());
    return Qt::Key_unknown;
}

void click(QWidget *target, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers,
           bool autoRepeat)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text, autoRepeat);
    // Marks the event as one from the window system; an event built by the program does not count
    // as spontaneous otherwise.
    QSpontaneKeyEvent::setSpontaneous(&press);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text, autoRepeat);
    QSpontaneKeyEvent::setSpontaneous(&release);
    QApplication::sendEvent(target, &release);
}

} // namespace RealKeys
