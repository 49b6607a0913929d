// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "play/Form1.h"

#include "board/controls/CheckBox.h"
#include "board/controls/CommandButton.h"
#include "board/controls/Label.h"
#include "board/controls/Timer.h"
#include "board/form/Form1Declaration.h"
#include "board/form/Toolkit.h"

#include <QGroupBox>

#include <array>
#include <utility>

// Ties the window's members to the declared controls by name and routes events to the game's
// handlers. The Form base is built from the declaration before any member looks up its control.
// The button's clicks and the timers' ticks reach their handlers through the toolkit's deliver()
// and deliverTick(), while load and key presses arrive through the two overrides.
Form1::Form1(Toolkit &toolkit)
    : Form(toolkit, form1Declaration()),
      Frame1(control<QGroupBox>("Frame1")),
      Command1(control<CommandButton>("Command1")),
      Command2(control<CommandButton>("Command2")),
      Command3(control<CommandButton>("Command3")),
      Command4(control<CommandButton>("Command4")),
      Command5(control<CommandButton>("Command5")),
      Command6(control<CommandButton>("Command6")),
      Command7(control<CommandButton>("Command7")),
      Timer1(control<Timer>("Timer1")),
      Timer2(control<Timer>("Timer2")),
      Timer3(control<Timer>("Timer3")),
      Timer4(control<Timer>("Timer4")),
      Timer5(control<Timer>("Timer5")),
      Timer6(control<Timer>("Timer6")),
      Check1(control<CheckBox>("Check1")),
      Check2(control<CheckBox>("Check2")),
      Check3(control<CheckBox>("Check3")),
      Check4(control<CheckBox>("Check4")),
      Check5(control<CheckBox>("Check5")),
      Check6(control<CheckBox>("Check6")),
      Label1(control<Label>("Label1")),
      Label2(control<Label>("Label2"))
{
    // The event table: which control's event runs which handler.
    connect(Command7, &QPushButton::clicked, this,
            [this] { this->toolkit().deliver([this] { Command7_Click(); }); });

    // Each timer must stay paired with the handler of its own number, which passes that number to
    // LaneTick; a swapped pair would advance one lane at another lane's pace.
    const std::array<std::pair<Timer *, void (Form1::*)()>, 6> ticks{{
        {Timer1, &Form1::Timer1_Timer},
        {Timer2, &Form1::Timer2_Timer},
        {Timer3, &Form1::Timer3_Timer},
        {Timer4, &Form1::Timer4_Timer},
        {Timer5, &Form1::Timer5_Timer},
        {Timer6, &Form1::Timer6_Timer},
    }};
    for (const auto &[timer, handler] : ticks) {
        // The handler pointer is captured by value, since the table is gone once the constructor
        // returns.
        connect(timer, &Timer::tick, this, [this, handler] {
            this->toolkit().deliverTick([this, handler] { (this->*handler)(); });
        });
    }
}

void Form1::onLoad()
{
    Form_Load();
}

// The code goes on by reference, so a handler's change would reach the caller; form_keypress makes
// none.
void Form1::onKeyPress(qint16 &keyascii)
{
    form_keypress(keyascii);
}
