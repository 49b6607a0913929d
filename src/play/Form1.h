// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "board/form/Form.h"
#include "play/GameRecord.h"

class CheckBox;
class CommandButton;
class Label;
class QGroupBox;
class Timer;

// The game's one window. Its controls come from the board's declaration; the
// game's rules are its event handlers, and its state lives in the controls and
// in the game record.
class Form1 : public Form
{
    Q_OBJECT

public:
    explicit Form1(Toolkit &toolkit);

    // Controls, as declared.
    QGroupBox *Frame1;
    CommandButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7;
    Timer *Timer1, *Timer2, *Timer3, *Timer4, *Timer5, *Timer6;
    CheckBox *Check1, *Check2, *Check3, *Check4, *Check5, *Check6;
    Label *Label1, *Label2;

    GameRecord record;

    // Event handlers.
    void Command7_Click();
    void Form_Load();
    void form_keypress(qint16 &keyascii);
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    void Timer5_Timer();
    void Timer6_Timer();

    // What the handlers share.
    qint32 DrawInterval();
    void BumpCounter(Label *label, qint32 &work);
    void LaneTick(int lane);
    void JudgeGame();

protected:
    void onLoad() override;
    void onKeyPress(qint16 &keyascii) override;
};
