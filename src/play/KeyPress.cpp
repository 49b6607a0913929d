// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

// The player's keys. The window previews every character key before the
// focused control; the key is judged by its lane's button colour and never consumed.

#include "board/controls/CheckBox.h"
#include "board/controls/CommandButton.h"
#include "board/controls/Label.h"
#include "board/controls/Timer.h"
#include "play/Constants.h"
#include "play/Form1.h"
#include "play/LaneTable.h"

void Form1::form_keypress(qint16 &keyascii)
{
    for (const Lane &lane : LaneTable) {
        if (keyascii != lane.upperCode && keyascii != lane.lowerCode)
            continue;
        CommandButton *button = this->*lane.button;
        CheckBox *flag = this->*lane.flag;

        // Idle test: a press on a light grey button is a miss. The colour stays.
        if (button->BackColor() == IdleColor) {
            BumpCounter(Label2, record.keyCounterValue);
            flag->setValue(1);
        }
        // Lit test: a press on a red button is a hit.
        if (button->BackColor() == LitColor) {
            button->setBackColor(IdleColor);
            record.keyInterval = DrawInterval();
            (this->*lane.timer)->setInterval(record.keyInterval);
            BumpCounter(Label1, record.keyCounterValue);
            flag->setValue(1);
        }
    }
}
