// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/controls/Label.h"
#include "board/services/Convert.h"
#include "play/Form1.h"

// One more on a counter. The label's text is the count's only store.
void Form1::BumpCounter(Label *label, qint32 &work)
{
    work = Convert::toInt32(label->Caption());
    work = Convert::add(work, qint32(1));
    label->setCaption(Convert::toText(work));
}
