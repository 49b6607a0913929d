// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/Board.h"
#include "support/TestMain.h"

#include "board/process/RuntimeError.h"

#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {

// Captures what is written on stderr while it lives.
class StderrCapture
{
public:
    // Points descriptor 2 at a temporary file and keeps a duplicate of the old one in saved_. The
    // flush comes first so that text already buffered still goes to the real stderr and not into
    // the capture.
    StderrCapture()
    {
        file_.open();
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(file_.handle(), STDERR_FILENO);
    }
    // Puts the real stderr back and returns the captured text. Call it exactly once, and before
    // any check that can leave the test function. The flush must come before dup2(), or buffered
    // text would miss the file; the seek is needed because writing moved the offset that both
    // descriptors share.
    QString finish()
    {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        file_.seek(0);
        return QString::fromLocal8Bit(file_.readAll());
    }

private:
    QTemporaryFile file_;
    int saved_ = -1;
};

} // namespace

// Checks BumpCounter() directly on a label's caption, with good and bad text, and then through a
// timer tick, where an error must reach stderr and a box and end the program.
class BumpCounterTest : public QObject
{
    Q_OBJECT

private slots:
    void bumps_data();
    void bumps();
    void badCounters_data();
    void badCounters();
    void errorInATickIsReportedAndEndsTheProgram_data();
    void errorInATickIsReportedAndEndsTheProgram();
};

void BumpCounterTest::bumps_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("0 to 1") << "0"
                            << "1";
    QTest::newRow("9 to 10") << "9"
                             << "10";
    QTest::newRow("99 to 100") << "99"
                               << "100";
    QTest::newRow("negative to 0") << "-1"
                                   << "0";
    QTest::newRow("up to the 32-bit limit") << "2147483646"
                                            << "2147483647";
}

void BumpCounterTest::bumps()
{
    QFETCH(QString, before);
    QFETCH(QString, after);

    Board board;
    board.form.Label1->setCaption(before);
    // A starting value that no row expects, so the check on `work` fails if BumpCounter() does not
    // write it.
    qint32 work = -7;
    board.form.BumpCounter(board.form.Label1, work);
    QCOMPARE(board.form.Label1->Caption(), after);
    QCOMPARE(work, after.toInt());
    // The other counter must stay as it was.
    QCOMPARE(board.form.Label2->Caption(), QString("0"));
}

void BumpCounterTest::badCounters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("error"); // a RuntimeError::Kind

    // This text still fits in 32 bits and only the added 1 overflows; the next row is too large
    // before adding. Both must give the same kind of error.
    QTest::newRow("past the 32-bit limit") << "2147483647" << int(RuntimeError::Kind::Overflow);
    QTest::newRow("too many digits") << "99999999999" << int(RuntimeError::Kind::Overflow);
    QTest::newRow("letters") << "abc" << int(RuntimeError::Kind::NotANumber);
    QTest::newRow("empty") << "" << int(RuntimeError::Kind::NotANumber);
    QTest::newRow("fraction") << "1.5" << int(RuntimeError::Kind::NotANumber);
}

void BumpCounterTest::badCounters()
{
    QFETCH(QString, text);
    QFETCH(int, error);

    Board board;
    board.form.Label2->setCaption(text);
    qint32 work = 0;
    try {
        board.form.BumpCounter(board.form.Label2, work);
        QFAIL("no run-time error");
    } catch (const RuntimeError &raised) {
        QCOMPARE(int(raised.kind()), error);
    }
    // A failed bump must leave the caption as it was.
    QCOMPARE(board.form.Label2->Caption(), text);
}

void BumpCounterTest::errorInATickIsReportedAndEndsTheProgram_data()
{
    QTest::addColumn<QString>("misses");
    // `line` must equal everything written on stderr, newline included, while `explanation` need
    // only occur in the box's text.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("explanation");

    QTest::newRow("overflow")
        << "2147483647"
        << "riflessi: error: a number went past the largest value it can hold\n"
        << "Un numero ha superato il valore più grande che può contenere.";
    QTest::newRow("no number") << "tre"
                               << "riflessi: error: a number was expected, found \"tre\"\n"
                               << "Al posto di un numero c'è il testo «tre».";
}

void BumpCounterTest::errorInATickIsReportedAndEndsTheProgram()
{
    QFETCH(QString, misses);
    QFETCH(QString, line);
    QFETCH(QString, explanation);

    Board board;
    board.form.Label2->setCaption(misses);
    // The time-out comes on the 14th tick, so 13 ticks stop just before the bad counter is used.
    // Lane 3 keeps the verdict out of it, which belongs to lane 1.
    board.tick(3, 13);
    QVERIFY(board.boxes.isEmpty());

    StderrCapture stderrCapture;
    board.tick(3); // the time-out bumps the miss counter
    const QString written = stderrCapture.finish();

    QCOMPARE(written, line);
    QCOMPARE(board.boxes.size(), 1);
    QCOMPARE(board.boxes[0].style, int(Toolkit::Critical));
    QVERIFY2(board.boxes[0].prompt.contains(explanation), qPrintable(board.boxes[0].prompt));
    // Status 1 marks the error; a game ended by its verdict box gives 0.
    QCOMPARE(board.endedWith, std::optional<int>(1));

    // Nothing of the game runs after the end.
    board.tick(2);
    // A tick that still ran would leave 1 here.
    QCOMPARE(board.tickCount(2), 0);
}

RIFLESSI_TEST_MAIN(BumpCounterTest)
#include "BumpCounterTest.moc"
