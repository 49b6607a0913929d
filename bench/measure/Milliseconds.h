// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// "1.234 ms", as the report prints a time.
inline QString milliseconds(double value)
{
    return QString::number(value, 'f', 3) + QStringLiteral(" ms");
}
