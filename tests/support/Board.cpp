// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/Board.h"

#include "support/ScriptedRandom.h"

#include <QApplication>

#include <memory>

namespace {

// The application object itself is the Toolkit, so it must exist before a Board is built.
Toolkit &currentToolkit()
{
    auto *toolkit = qobject_cast<Toolkit *>(QCoreApplication::instance());
    Q_ASSERT(toolkit);
    return *toolkit;
}

} // namespace

// The replacements are installed before the form loads, because loading already seeds the random
// source.
Board::Board() : toolkit(currentToolkit()), form(toolkit)
{
    auto source = std::make_unique<ScriptedRandom>();
    // Kept as a plain pointer because ownership moves to the toolkit on the next line.
    random = source.get();
    toolkit.setRandomSource(std::move(source));
    toolkit.setMessageBox([this](const QString &prompt, int style, const QString &title) {
        boxes.append({prompt, style, title});
        return answer;
    });
    toolkit.setEnding([this](int status) { endedWith = status; });
    // The toolkit is shared between tests, so an end recorded by an earlier one is cleared first.
    toolkit.resetEnd();
    form.load();
}

// The toolkit outlives the Board, and its callbacks capture this, so they are removed here.
Board::~Board()
{
    toolkit.setMessageBox(nullptr);
    toolkit.setEnding(nullptr);
    toolkit.setRandomSource(nullptr);
    toolkit.resetEnd();
}

CommandButton *Board::button(int lane) const
{
    CommandButton *buttons[] = {form.Command1, form.Command2, form.Command3,
                                form.Command4, form.Command5, form.Command6};
    // Lanes count from 1 to 6; there is no range check.
    return buttons[lane - 1];
}

CheckBox *Board::flag(int lane) const
{
    CheckBox *flags[]
        = {form.Check1, form.Check2, form.Check3, form.Check4, form.Check5, form.Check6};
    return flags[lane - 1];
}

Timer *Board::timer(int lane) const
{
    Timer *timers[]
        = {form.Timer1, form.Timer2, form.Timer3, form.Timer4, form.Timer5, form.Timer6};
    return timers[lane - 1];
}

void Board::tick(int lane, int times)
{
    // Emits the signal directly, so the lane moves even while its timer is disabled.
    for (int i = 0; i < times; ++i)
        emit timer(lane)->tick();
}

void Board::press(char16_t code)
{
    auto keyascii = static_cast<qint16>(code);
    toolkit.deliver([this, &keyascii] { form.form_keypress(keyascii); });
}
