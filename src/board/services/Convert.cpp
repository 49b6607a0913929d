// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/services/Convert.h"

#include "board/process/RuntimeError.h"

#include <cmath>
#include <limits>

namespace {

// Decimal digits with an optional leading "-". Anything else is no number.
qint64 parse(const QString &text, qint64 lowest, qint64 highest)
{
    qsizetype i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        ++i;
    // Catches both an empty text and a lone "-", which the digit loop would otherwise read as 0.
    if (i == text.size())
        throw RuntimeError::notANumber(text);
    qint64 magnitude = 0;
    bool tooLarge = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            throw RuntimeError::notANumber(text);
        // Once too large, the magnitude stops growing, so it cannot overflow qint64; the loop
        // still checks the remaining characters, so "99999x" is reported as no number rather than
        // as an overflow.
        if (!tooLarge) {
            magnitude = magnitude * 10 + (c - u'0');
            // One past highest is let through for the negative end: with qint16, "-32768" has
            // magnitude 32768 and passes, while "32768" fails the range test below.
            tooLarge = magnitude > highest + 1;
        }
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (tooLarge || value < lowest || value > highest)
        throw RuntimeError::overflow();
    return value;
}

} // namespace

namespace Convert {

qint32 toInt32(const QString &text)
{
    return static_cast<qint32>(
        parse(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

qint16 toInt16(const QString &text)
{
    return static_cast<qint16>(
        parse(text, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

qint32 toInt32(double whole)
{
    // Tested before the cast, which is undefined for a value out of range; isfinite is needed
    // because NaN passes both comparisons.
    if (!std::isfinite(whole) || whole < std::numeric_limits<qint32>::min()
        || whole > std::numeric_limits<qint32>::max())
        throw RuntimeError::overflow();
    return static_cast<qint32>(whole);
}

QString toText(qint32 value)
{
    return QString::number(value);
}

qint16 add(qint16 a, qint16 b)
{
    // Summed as int, so 32767 + 1 gives 32768 and can be rejected instead of wrapping.
    const int sum = int(a) + int(b);
    if (sum < std::numeric_limits<qint16>::min() || sum > std::numeric_limits<qint16>::max())
        throw RuntimeError::overflow();
    return static_cast<qint16>(sum);
}

qint32 add(qint32 a, qint32 b)
{
    qint32 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        throw RuntimeError::overflow();
    return sum;
}

} // namespace Convert
