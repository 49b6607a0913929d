// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/TestMain.h"

#include "board/controls/CheckBox.h"
#include "board/controls/CommandButton.h"
#include "board/controls/Timer.h"
#include "board/paint/Colors.h"
#include "board/process/RuntimeError.h"

#include <QTest>

#include <functional>

// What a control does with each value it is given: keeps it and reads it back,
// or refuses it with an invalid-property-value error and keeps what it had.
class PropertyTest : public QObject
{
    Q_OBJECT

private slots:
    void values_data();
    void values();
};

void PropertyTest::values_data()
{
    // One column type serves all three properties; values() narrows the number to what each setter
    // takes.
    QTest::addColumn<QString>("property");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("accepted");

    // clang-format off
    QTest::newRow("BackColor red") << "BackColor" << qint64(LitColor) << true;
    QTest::newRow("BackColor white") << "BackColor" << qint64(0xFFFFFF) << true;
    QTest::newRow("BackColor the face reference") << "BackColor" << qint64(FaceColor) << true;
    // One above 0xFFFFFF, the largest plain colour in these rows: a bit outside the 24 colour bits
    // is refused.
    QTest::newRow("BackColor with a stray high byte") << "BackColor" << qint64(0x01000000) << false;
    // Only the exact face reference is accepted, not a value that differs from it in the low bits.
    QTest::newRow("BackColor near the face reference") << "BackColor" << qint64(FaceColor | 0x0F) << false;
    QTest::newRow("Value set") << "Value" << qint64(1) << true;
    QTest::newRow("Value grey") << "Value" << qint64(2) << true;
    // The accepted Value rows end at 2, so 3 and -1 test just outside both ends of the range.
    QTest::newRow("Value 3") << "Value" << qint64(3) << false;
    QTest::newRow("Value -1") << "Value" << qint64(-1) << false;
    QTest::newRow("Interval 0") << "Interval" << qint64(0) << true;
    QTest::newRow("Interval 199") << "Interval" << qint64(199) << true;
    QTest::newRow("Interval -1") << "Interval" << qint64(-1) << false;
    // clang-format on
}

void PropertyTest::values()
{
    QFETCH(QString, property);
    QFETCH(qint64, value);
    QFETCH(bool, accepted);

    CommandButton button;
    button.setGraphical(true);
    button.setBackColor(IdleColor);
    CheckBox box;
    Timer timer;
    // A known starting value, so that a refused -1 can be told from one that reset the interval:
    // it must still read 100.
    timer.setInterval(100);

    std::function<void()> set;
    std::function<qint64()> get;
    // Stays 0 for Value, which is what the untouched check box reads.
    qint64 before = 0;
    if (property == "BackColor") {
        set = [&] { button.setBackColor(ColorValue(value)); };
        get = [&] { return qint64(button.BackColor()); };
        before = IdleColor;
    } else if (property == "Value") {
        set = [&] { box.setValue(qint16(value)); };
        get = [&] { return qint64(box.Value()); };
    } else {
        set = [&] { timer.setInterval(qint32(value)); };
        get = [&] { return qint64(timer.Interval()); };
        before = 100;
    }

    try {
        set();
        // Reached only if the setter did not throw, so a row that expects a refusal fails here.
        QVERIFY2(accepted, "the value was not refused");
        QCOMPARE(get(), value);
    } catch (const RuntimeError &error) {
        QVERIFY2(!accepted, qPrintable(error.summary()));
        QCOMPARE(error.kind(), RuntimeError::Kind::InvalidPropertyValue);
        // The refusal must come before anything is stored: BackColor still reads IdleColor, Value
        // 0 and Interval 100.
        QCOMPARE(get(), before);
    }
}

RIFLESSI_TEST_MAIN(PropertyTest)
#include "PropertyTest.moc"
