// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/Board.h"
#include "support/TestMain.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>

// Checks the verdict that lane 1's tick gives once hits and misses add up to at least 100. The
// tick first handles the lane's flag, then reads both captions and, at 100 or more, shows a box
// whose title and style depend on the hits. An OK answer ends the program within that tick, while
// another answer lets it go on to the count. Most tests set the captions directly, tick lane 1 and
// read what Board recorded; some install their own box callback to look at the state while the box
// is open.
class VerdictTest : public QObject
{
    Q_OBJECT

private slots:
    void bands_data();
    void bands();
    void belowOneHundredShowsNothing();
    void judgedWithinTimer1sTick_data();
    void judgedWithinTimer1sTick();
    void onlyTimer1Judges();
    void boxNotAnsweredOkLetsTheTickGoOn();
    void ticksAreHeldWhileTheBoxIsOpen();
    void unreadableCounters_data();
    void unreadableCounters();
    void realBoxAnswersOkOnEscape();
};

// The rows sit on the edges of the bands, which start at 0, 5, 10, 20, 30, 50, 60, 70 and 85 hits,
// with one more change between 30 and 49.
void VerdictTest::bands_data()
{
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("misses");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("style");

    const QString b1 = "NON CI CREDO... RITIRATIII !!!!", b2 = "SCARRRRRSOOO !!!!",
                  b3 = "HO CAPITO: SEI UN BRADIPO", b4 = "PASSABILE... ANZI NO, STAVO SCHERZANDO",
                  b5 = "EHI... MA SEI NORMALE!", b6 = "HAI MAI PENSATO DI BATTERE A MACCHINA?",
                  b7 = "HMMM... DAVVERO NIENTE MALE!", b8 = "ANCHE TU HAI STUDIATO DA HOKUTO, EH?",
                  b9 = "KEN... MA SEI TU??", b10 = "ARGH... BASTA, MI ARRENDO!";
    // clang-format off
    QTest::newRow("0 hits") << 0 << 100 << b1 << 16;
    QTest::newRow("4 hits") << 4 << 96 << b1 << 16;
    QTest::newRow("5 hits") << 5 << 95 << b2 << 16;
    QTest::newRow("9 hits") << 9 << 91 << b2 << 16;
    QTest::newRow("10 hits") << 10 << 90 << b3 << 16;
    QTest::newRow("19 hits") << 19 << 81 << b3 << 16;
    QTest::newRow("20 hits") << 20 << 80 << b4 << 32;
    QTest::newRow("30 hits") << 30 << 70 << b5 << 32;
    QTest::newRow("49 hits") << 49 << 51 << b6 << 48;
    QTest::newRow("50 hits") << 50 << 50 << b7 << 48;
    QTest::newRow("60 hits") << 60 << 40 << b8 << 64;
    QTest::newRow("69 hits") << 69 << 31 << b8 << 64;
    QTest::newRow("70 hits") << 70 << 30 << b9 << 64;
    QTest::newRow("84 hits") << 84 << 16 << b9 << 64;
    QTest::newRow("85 hits") << 85 << 15 << b10 << 64;
    QTest::newRow("100 hits") << 100 << 0 << b10 << 64;
    // 62 + 45 = 107 still gives a verdict, and the band follows the 62 hits as they stand, not
    // scaled to the total.
    QTest::newRow("total past 100") << 62 << 45 << b8 << 64;
    // clang-format on
}

void VerdictTest::bands()
{
    QFETCH(int, hits);
    QFETCH(int, misses);
    QFETCH(QString, title);
    QFETCH(int, style);

    Board board;
    board.form.Label1->setCaption(QString::number(hits));
    board.form.Label2->setCaption(QString::number(misses));
    board.tick(1);

    QCOMPARE(board.boxes.size(), 1);
    QCOMPARE(board.boxes[0].title, title);
    QCOMPARE(board.boxes[0].style, style);
    QCOMPARE(board.boxes[0].prompt,
             QString("Hai ottenuto un risultato di %1 punti su 100").arg(hits));
    QCOMPARE(board.endedWith, std::optional<int>(0));
    // OK ended the program inside the tick: its count step never ran.
    QCOMPARE(board.tickCount(1), 0);
}

// 50 + 49 = 99 is one short, so the tick runs on to its count step. The record still receives both
// numbers, because the captions are read before the total is judged.
void VerdictTest::belowOneHundredShowsNothing()
{
    Board board;
    board.form.Label1->setCaption("50");
    board.form.Label2->setCaption("49");
    board.tick(1);
    QVERIFY(board.boxes.isEmpty());
    QCOMPARE(board.tickCount(1), 1);
    QCOMPARE(board.hits(), QString("50"));
    QCOMPARE(board.misses(), QString("49"));
    QCOMPARE(board.form.record.hitCount, 50);
    QCOMPARE(board.form.record.missCount, 49);
}

// The expected count tells where in the tick the box opens. At count 5 with the flag raised it is
// 0, so the flag step has run and the count step has not. In the last row the first tick judges 99
// and only then times out, so the hundredth miss is seen one tick later.
void VerdictTest::judgedWithinTimer1sTick_data()
{
    QTest::addColumn<int>("misses");
    QTest::addColumn<int>("countBefore");
    QTest::addColumn<bool>("flagSet");
    QTest::addColumn<int>("ticksToBox");
    QTest::addColumn<int>("countInBox");

    // clang-format off
    QTest::newRow("100 reached: judged at the next tick") << 100 << 4 << false << 1 << 4;
    QTest::newRow("lane 1's flag step runs before the verdict") << 100 << 5 << true << 1 << 0;
    QTest::newRow("lane 1's own time-out is judged at its next tick") << 99 << 13 << false << 2 << 0;
    // clang-format on
}

void VerdictTest::judgedWithinTimer1sTick()
{
    QFETCH(int, misses);
    QFETCH(int, countBefore);
    QFETCH(bool, flagSet);
    QFETCH(int, ticksToBox);
    QFETCH(int, countInBox);

    Board board;
    board.form.Label2->setCaption(QString::number(misses));
    board.tickCount(1) = qint16(countBefore);
    board.flag(1)->setValue(flagSet ? 1 : 0);
    // -1 cannot be a real count or flag, so it stands for a box that has not opened.
    int countSeen = -1, flagSeen = -1;
    // Replaces Board's recorder, so the state has to be captured here while the tick is still in
    // progress.
    board.toolkit.setMessageBox([&](const QString &, int, const QString &) {
        countSeen = board.tickCount(1);
        flagSeen = board.flag(1)->Value();
        return Toolkit::OkButton;
    });

    for (int tick = 1; tick < ticksToBox; ++tick) {
        board.tick(1);
        QCOMPARE(countSeen, -1);
    }
    board.tick(1);
    QCOMPARE(countSeen, countInBox);
    QCOMPARE(flagSeen, 0);
    QCOMPARE(board.misses(), QString("100"));
    QCOMPARE(board.endedWith, std::optional<int>(0));
}

void VerdictTest::onlyTimer1Judges()
{
    Board board;
    board.form.Label2->setCaption("100");
    // These ticks advance their lanes but never look at the total, although it is already 100.
    for (int lane = 2; lane <= 6; ++lane)
        board.tick(lane);
    QVERIFY(board.boxes.isEmpty());
    board.tick(1);
    QCOMPARE(board.boxes.size(), 1);
}

void VerdictTest::boxNotAnsweredOkLetsTheTickGoOn()
{
    Board board;
    // An answer other than OkButton: the tick carries on, takes the count from 9 to 10 and lights
    // the button.
    board.answer = 2;
    board.form.Label1->setCaption("72");
    board.form.Label2->setCaption("28");
    board.tickCount(1) = 9;

    board.tick(1);
    QCOMPARE(board.boxes.size(), 1);
    QVERIFY(!board.endedWith);
    QCOMPARE(board.tickCount(1), 10);
    QCOMPARE(board.button(1)->BackColor(), LitColor);

    // The total is still 100, so the next tick of lane 1 asks again, and this time OK ends the
    // program.
    board.answer = Toolkit::OkButton;
    board.tick(1);
    QCOMPARE(board.boxes.size(), 2);
    QCOMPARE(board.boxes[1].title, QString("KEN... MA SEI TU??"));
    QCOMPARE(board.endedWith, std::optional<int>(0));
}

void VerdictTest::ticksAreHeldWhileTheBoxIsOpen()
{
    Board board;
    board.form.Label2->setCaption("100");
    int heldCount = -1;
    // Ticks its own lanes from inside the box, as timers could while a modal box runs. They must
    // be dropped; a nested tick of lane 1 would otherwise judge again and open another box.
    board.toolkit.setMessageBox([&](const QString &, int, const QString &) {
        board.tick(2, 3);
        board.tick(1);
        heldCount = board.tickCount(2);
        return Toolkit::OkButton;
    });
    board.tick(1);
    QCOMPARE(heldCount, 0);
    QCOMPARE(board.endedWith, std::optional<int>(0));
    // A tick after the program has ended has no effect either, and the held ones are not made up
    // for.
    board.tick(2);
    QCOMPARE(board.tickCount(2), 0);
}

// The counters are 16-bit, with 32767 as the largest value. 40000 fails on its own, while 20000 +
// 20000 fails only in the sum. Text that is no number is quoted in the explanation.
void VerdictTest::unreadableCounters_data()
{
    QTest::addColumn<QString>("hits");
    QTest::addColumn<QString>("misses");
    QTest::addColumn<QString>("explanation");

    const QString overflow = "Un numero ha superato il valore più grande che può contenere.";
    // clang-format off
    QTest::newRow("hits past 16 bits") << "40000" << "0" << overflow;
    QTest::newRow("sum past 16 bits") << "20000" << "20000" << overflow;
    QTest::newRow("misses no number") << "0" << "cento" << "Al posto di un numero c'è il testo «cento».";
    // clang-format on
}

void VerdictTest::unreadableCounters()
{
    QFETCH(QString, hits);
    QFETCH(QString, misses);
    QFETCH(QString, explanation);

    Board board;
    board.form.Label1->setCaption(hits);
    board.form.Label2->setCaption(misses);
    board.tick(1);
    QCOMPARE(board.boxes.size(), 1);
    QCOMPARE(board.boxes[0].style, int(Toolkit::Critical));
    // The prompt holds more than the explanation, so only that part is matched.
    QVERIFY2(board.boxes[0].prompt.contains(explanation), qPrintable(board.boxes[0].prompt));
    // An error ends the program with status 1, a verdict with 0.
    QCOMPARE(board.endedWith, std::optional<int>(1));
}

void VerdictTest::realBoxAnswersOkOnEscape()
{
    Board board;
    // Removes Board's recorder so that the toolkit shows its real message box.
    board.toolkit.setMessageBox(nullptr);
    board.form.show();
    board.form.Label1->setCaption("42");
    board.form.Label2->setCaption("58");

    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Must be queued before the tick, which does not return until the box is closed. The box's own
    // event loop runs this callback.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        QCOMPARE(box->buttons().size(), 1);
        // With a single button, Qt treats Escape as a press of that button, so the answer is OK.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    board.tick(1);

    QCOMPARE(title, QString("HAI MAI PENSATO DI BATTERE A MACCHINA?"));
    QCOMPARE(text, QString("Hai ottenuto un risultato di 42 punti su 100"));
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(board.endedWith, std::optional<int>(0));
}

RIFLESSI_TEST_MAIN(VerdictTest)
#include "VerdictTest.moc"
