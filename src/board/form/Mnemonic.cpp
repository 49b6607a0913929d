// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/form/Mnemonic.h"

QString withoutMnemonic(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            plain += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == u'&') {
            plain += QStringLiteral("&&");
            ++i;
        } else if (plain.endsWith(u'(') && i + 2 < text.size() && text[i + 2] == u')') {
            // "(&O)": the whole bracket goes, and the space before it.
            plain.chop(1);
            while (plain.endsWith(u' '))
                plain.chop(1);
            i += 2;
        }
    }
    return plain;
}
