// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// A button's text with no mnemonic: each marking "&" goes, with the
// bracketed form "(&O)" that some translations add after the text; a
// literal "&&" stays.
QString withoutMnemonic(const QString &text);
