// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QtGlobal>

// Conversions between texts and integers, and checked integer sums. Each
// raises RuntimeError on a text that is no number or on overflow.
namespace Convert {

qint32 toInt32(const QString &text);
qint16 toInt16(const QString &text);
qint32 toInt32(double whole);
QString toText(qint32 value);

qint16 add(qint16 a, qint16 b);
qint32 add(qint32 a, qint32 b);

} // namespace Convert
