// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/TestMain.h"

#include "board/process/RuntimeError.h"
#include "board/services/Convert.h"

#include <QTest>

#include <functional>

namespace {

// Marks a row whose text must convert. It is compared with kinds cast to int, so it has to stay a
// value that no kind has.
constexpr int None = -1;
constexpr int Overflow = int(RuntimeError::Kind::Overflow);
constexpr int NotANumber = int(RuntimeError::Kind::NotANumber);

} // namespace

// Runs tables of limits through Convert: texts to 16-bit or 32-bit integers and back, then sums. A
// refusal is expected as a thrown RuntimeError, and for texts its kind has to match as well.
class ConvertTest : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void sums_data();
    void sums();
};

void ConvertTest::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sixteenBits");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("error"); // a RuntimeError::Kind, or None

    QTest::newRow("16-bit highest") << "32767" << true << 32767 << None;
    // In rows that expect an error the value is only a filler: the conversion throws before it is
    // compared.
    QTest::newRow("16-bit past highest") << "32768" << true << 0 << Overflow;
    QTest::newRow("16-bit lowest") << "-32768" << true << -32768 << None;
    QTest::newRow("16-bit past lowest") << "-32769" << true << 0 << Overflow;
    QTest::newRow("32-bit highest") << "2147483647" << false << 2147483647 << None;
    QTest::newRow("32-bit past highest") << "2147483648" << false << 0 << Overflow;
    // 2147483648 does not fit an int, so the literal is a long long, negated and then narrowed to
    // the lowest int.
    QTest::newRow("32-bit lowest") << "-2147483648" << false << int(-2147483648LL) << None;
    // The way back gives "7", not "007": the text is compared with the number's plain form.
    QTest::newRow("leading zeros") << "007" << true << 7 << None;
    QTest::newRow("minus alone") << "-" << false << 0 << NotANumber;
    QTest::newRow("plus sign") << "+1" << false << 0 << NotANumber;
    QTest::newRow("space") << " 1" << true << 0 << NotANumber;
    QTest::newRow("letters after digits") << "12a" << false << 0 << NotANumber;
}

void ConvertTest::texts()
{
    QFETCH(QString, text);
    QFETCH(bool, sixteenBits);
    QFETCH(int, value);
    QFETCH(int, error);

    try {
        const int converted = sixteenBits ? Convert::toInt16(text) : Convert::toInt32(text);
        // Reached only when nothing was thrown, so a row that expects an error fails here if its
        // text converts.
        QCOMPARE(error, None);
        QCOMPARE(converted, value);
        QCOMPARE(Convert::toText(converted), QString::number(value));
    } catch (const RuntimeError &raised) {
        QCOMPARE(int(raised.kind()), error);
    }
}

void ConvertTest::sums_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("sixteenBits");
    QTest::addColumn<bool>("overflows");

    QTest::newRow("16-bit to the limit") << 32766 << 1 << true << false;
    QTest::newRow("16-bit past the limit") << 32767 << 1 << true << true;
    QTest::newRow("16-bit below the limit") << -32768 << -1 << true << true;
    QTest::newRow("32-bit past the limit") << 2147483647 << 1 << false << true;
    QTest::newRow("32-bit in range") << 2147483646 << 1 << false << false;
}

void ConvertTest::sums()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, sixteenBits);
    QFETCH(bool, overflows);

    const std::function<int()> sum = [&] {
        // The casts make it a 16-bit sum: 32767 + 1 must overflow there, though it would fit an
        // int.
        return sixteenBits ? int(Convert::add(qint16(a), qint16(b))) : Convert::add(a, b);
    };
    if (overflows) {
        QVERIFY_THROWS_EXCEPTION(RuntimeError, sum());
    } else {
        // The plain int sum is worked out only for rows in range; for 2147483647 + 1 it would
        // itself overflow.
        QCOMPARE(sum(), a + b);
    }
}

RIFLESSI_TEST_MAIN(ConvertTest)
#include "ConvertTest.moc"
