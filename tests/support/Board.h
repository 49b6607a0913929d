// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "board/controls/CheckBox.h"
#include "board/controls/CommandButton.h"
#include "board/controls/Label.h"
#include "board/controls/Timer.h"
#include "board/form/Toolkit.h"
#include "board/paint/Colors.h"
#include "play/Form1.h"

#include <QList>
#include <QString>

#include <optional>

class ScriptedRandom;

// A message box the game asked for.
struct ShownBox
{
    QString prompt;
    int style;
    QString title;
};

// A loaded Form1 on the test's toolkit, with the services that wait or end the
// process replaced: message boxes are recorded and answered with `answer`,
// and the end of the program is recorded instead of ending the test.
class Board
{
public:
    Board();
    ~Board();
    Board(const Board &) = delete;
    Board &operator=(const Board &) = delete;

    Toolkit &toolkit;
    Form1 form;
    ScriptedRandom *random;
    QList<ShownBox> boxes;
    int answer = Toolkit::OkButton;
    std::optional<int> endedWith;

    // Lane n's controls and tick count.
    CommandButton *button(int lane) const;
    CheckBox *flag(int lane) const;
    Timer *timer(int lane) const;
    qint16 &tickCount(int lane) { return form.record.lanes.at(lane - 1).tickCount; }

    // Delivers ticks of lane n's timer as the toolkit does, without waiting on the clock.
    void tick(int lane, int times = 1);
    // Delivers a character key to the window's key handler as the toolkit does.
    void press(char16_t code);

    QString hits() const { return form.Label1->Caption(); }
    QString misses() const { return form.Label2->Caption(); }
};
