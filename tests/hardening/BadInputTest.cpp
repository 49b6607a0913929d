// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "RealKeys.h"

#include "support/Board.h"
#include "support/TestMain.h"

#include <QTest>

#include <array>

// Key events of every shape through the real key path: every 16-bit character
// code, texts that are not one character, and characters beyond the basic
// plane. Only a lane key (W S X O K M, either case) may move a counter.
class BadInputTest : public QObject
{
    Q_OBJECT

private slots:
    void everyCharacterCode_data();
    void everyCharacterCode();
    void textsOtherThanOneCharacter_data();
    void textsOtherThanOneCharacter();
};

namespace {

// The lane a character code drives, 1 to 6, or 0.
int laneOf(int code)
{
    static constexpr char letters[] = "WSXOKM";
    for (int n = 0; n < 6; ++n) {
        if (code == letters[n] || code == letters[n] + 32)
            return n + 1;
    }
    return 0;
}

// What a key may change, read from the window.
struct Snapshot
{
    std::array<ColorValue, 6> colors;
    std::array<int, 6> flags;
    std::array<int, 6> counts;
    std::array<int, 6> intervals;
    int hits;
    int misses;

    explicit Snapshot(Board &board)
    {
        for (int n = 1; n <= 6; ++n) {
            colors.at(n - 1) = board.button(n)->BackColor();
            flags.at(n - 1) = board.flag(n)->Value();
            counts.at(n - 1) = board.tickCount(n);
            intervals.at(n - 1) = board.timer(n)->Interval();
        }
        hits = board.hits().toInt();
        misses = board.misses().toInt();
    }
};

// Before "Via", or after it with every lane lit.
void prepare(Board &board, bool lanesLit)
{
    board.form.open();
    if (!lanesLit)
        return;
    board.form.Command7->click();
    for (int n = 1; n <= 6; ++n)
        board.tick(n, 10);
    for (int n = 1; n <= 6; ++n)
        QCOMPARE(board.button(n)->BackColor(), LitColor);
}

QWidget *focused(Board &board)
{
    QWidget *widget = board.form.focusWidget();
    return widget ? widget : &board.form;
}

} // namespace

void BadInputTest::everyCharacterCode_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("lanesLit");
    for (const bool lit : {false, true}) {
        for (int first = 0; first < 0x10000; first += 0x1000) {
            const QString name
                = QStringLiteral("%1-%2 %3")
                      .arg(first, 4, 16, QLatin1Char('0'))
                      .arg(first + 0xfff, 4, 16, QLatin1Char('0'))
                      .arg(lit ? QStringLiteral("lanes lit") : QStringLiteral("before Via"));
            QTest::newRow(qPrintable(name)) << first << first + 0xfff << lit;
        }
    }
}

void BadInputTest::everyCharacterCode()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, lanesLit);

    Board board;
    prepare(board, lanesLit);
    for (int code = first; code <= last; ++code) {
        const Snapshot before(board);
        QWidget *target = focused(board);
        const Qt::Key key = RealKeys::keyOf(char16_t(code));
        RealKeys::click(target, key, QString(QChar(char16_t(code))));
        const Snapshot after(board);

        const int lane = laneOf(code);
        const QByteArray context = QByteArray("code ") + QByteArray::number(code);
        if (lane == 0) {
            // Nothing of the game moves. Space toggles the focused check box,
            // as a check box does; nothing else changes a flag.
            QVERIFY2(after.hits == before.hits && after.misses == before.misses,
                     context.constData());
            QVERIFY2(after.colors == before.colors, context.constData());
            QVERIFY2(after.counts == before.counts && after.intervals == before.intervals,
                     context.constData());
            for (int n = 1; n <= 6; ++n) {
                const bool toggled = key == Qt::Key_Space && target == board.flag(n);
                QVERIFY2(after.flags.at(n - 1)
                             == (toggled ? 1 - before.flags.at(n - 1) : before.flags.at(n - 1)),
                         context.constData());
            }
            continue;
        }
        // A lane key: a hit on a red button, a miss on a grey one, nothing on
        // a button not lit yet.
        const ColorValue color = before.colors.at(lane - 1);
        const int hits = color == LitColor ? 1 : 0;
        const int misses = color == IdleColor ? 1 : 0;
        QVERIFY2(after.hits == before.hits + hits, context.constData());
        QVERIFY2(after.misses == before.misses + misses, context.constData());
        if (hits + misses > 0)
            QVERIFY2(after.flags.at(lane - 1) == 1, context.constData());
    }
    // Before "Via" the only counting key is M, on the grey "K" button: twice.
    if (!lanesLit && first == 0) {
        QCOMPARE(board.hits(), QString("0"));
        QCOMPARE(board.misses(), QString("2"));
    }
    // With every lane lit, each lane's first key is a hit and its second a miss.
    if (lanesLit && first == 0) {
        QCOMPARE(board.hits(), QString("6"));
        QCOMPARE(board.misses(), QString("6"));
    }
}

void BadInputTest::textsOtherThanOneCharacter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lanesLit");

    const QString face = QString::fromUcs4(U"\U0001F600");
    const QString linearB = QString::fromUcs4(U"\U00010057");
    for (const bool lit : {false, true}) {
        const char *state = lit ? "lanes lit" : "before Via";
        const auto row = [state](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(what, state)));
        };
        row("W key without text") << int(Qt::Key_W) << QString() << lit;
        row("M key without text") << int(Qt::Key_M) << QString() << lit;
        row("input method \"wm\"") << int(Qt::Key_unknown) << QStringLiteral("wm") << lit;
        row("input method \"ww\"") << int(Qt::Key_unknown) << QStringLiteral("ww") << lit;
        row("input method \"MM\"") << int(Qt::Key_unknown) << QStringLiteral("MM") << lit;
        row("m with a combining accent") << int(Qt::Key_M) << QStringLiteral("m\u0301") << lit;
        row("U+1F600") << int(Qt::Key_unknown) << face << lit;
        row("U+10057") << int(Qt::Key_unknown) << linearB << lit;
        row("U+1F600 then m") << int(Qt::Key_unknown) << face + QStringLiteral("m") << lit;
        row("lone high surrogate") << int(Qt::Key_unknown) << QString(QChar(0xd83d)) << lit;
        row("lone low surrogate") << int(Qt::Key_unknown) << QString(QChar(0xde00)) << lit;
    }
}

void BadInputTest::textsOtherThanOneCharacter()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, lanesLit);

    Board board;
    prepare(board, lanesLit);
    const Snapshot before(board);
    // A held key repeats: each event would be judged alone, and none counts.
    RealKeys::click(focused(board), Qt::Key(key), text);
    RealKeys::click(focused(board), Qt::Key(key), text, Qt::NoModifier, true);
    const Snapshot after(board);

    QCOMPARE(after.hits, before.hits);
    QCOMPARE(after.misses, before.misses);
    QVERIFY(after.colors == before.colors);
    QVERIFY(after.flags == before.flags);
    QVERIFY(after.counts == before.counts);
    QVERIFY(after.intervals == before.intervals);

    // The same path does count a single m: the event reached the window.
    RealKeys::click(focused(board), Qt::Key_M, QStringLiteral("m"));
    QCOMPARE(board.misses().toInt() + board.hits().toInt(), before.misses + before.hits + 1);
}

RIFLESSI_TEST_MAIN(BadInputTest)
#include "BadInputTest.moc"
