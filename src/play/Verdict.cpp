// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

// The end of the game: judged on every tick of Timer1, between its flag step
// and its count step.

#include "board/controls/Label.h"
#include "board/form/Toolkit.h"
#include "board/services/Convert.h"
#include "play/Constants.h"
#include "play/Form1.h"
#include "play/VerdictBands.h"

void Form1::JudgeGame()
{
    record.hitCount = Convert::toInt16(Label1->Caption());
    record.missCount = Convert::toInt16(Label2->Caption());
    const qint16 total = Convert::add(record.hitCount, record.missCount);
    if (total < RoundLength)
        return;

    for (const VerdictBand &band : VerdictBands) {
        if (record.hitCount < band.lowest || record.hitCount > band.highest)
            continue;
        const QString prompt = QStringLiteral("Hai ottenuto un risultato di ")
            + Convert::toText(record.hitCount) + QStringLiteral(" punti su 100");
        // A single OK button: the style is the icon's value added to 0.
        const int answer
            = toolkit().messageBox(prompt, band.icon + 0, QString::fromUtf8(band.title));
        if (answer == Toolkit::OkButton)
            toolkit().end();
    }
}
