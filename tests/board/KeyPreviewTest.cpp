// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/Board.h"
#include "support/TestMain.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// Counts the presses of M that a control itself receives.
class KeyCounter : public QObject
{
public:
    int presses = 0;

protected:
    // As an event filter on the control, this runs before the control handles the event, so a
    // press counts even when the control then ignores it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_M)
            ++presses;
        // False passes the event on, so counting a press doesn't keep the control from getting it.
        return false;
    }
};

} // namespace

class KeyPreviewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void handlerSeesEachKeyOnceAndControlStillGetsIt();
    void autoRepeatedKeysAreEachJudged();
    void spaceTogglesTheFocusedCheckBox();
    void enter_data();
    void enter();

private:
    std::unique_ptr<Board> board;
};

// Qt Test calls this before each test function and each data row. The assignment destroys the
// previous board, so misses and flags carry nothing over from one test to the next.
void KeyPreviewTest::init()
{
    board = std::make_unique<Board>();
    board->form.open();
    // A widget holds the keyboard focus only while its window is active, and the tests below rely
    // on focus.
    QVERIFY(QTest::qWaitForWindowActive(&board->form));
}

void KeyPreviewTest::handlerSeesEachKeyOnceAndControlStillGetsIt()
{
    KeyCounter counter;
    board->form.Check6->installEventFilter(&counter);

    // Check6 has the focus and ignores "m", which then travels up to the
    // window: the handler still runs only once. Before "Via" M is a miss.
    QTest::keyClick(board->form.Check6, Qt::Key_M, Qt::NoModifier);
    QCOMPARE(counter.presses, 1);
    QCOMPARE(board->misses(), QString("1"));
    // The miss sets this flag; the Enter test shows that a fresh board has it at 0.
    QCOMPARE(board->flag(6)->Value(), 1);

    QTest::keyClick(board->form.Check6, Qt::Key_M, Qt::ShiftModifier);
    QCOMPARE(counter.presses, 2);
    // Shift makes no difference to the judging. A second run of the handler on the way up to the
    // window would have pushed the count past 2.
    QCOMPARE(board->misses(), QString("2"));
}

void KeyPreviewTest::autoRepeatedKeysAreEachJudged()
{
    for (int i = 0; i < 3; ++i) {
        // The last argument marks auto-repeat: false for the first press, true for the next two.
        // No release comes between them, so dropping the repeats would leave one miss instead of
        // three.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, "m", i > 0);
        QApplication::sendEvent(board->form.Check6, &repeat);
    }
    QCOMPARE(board->misses(), QString("3"));
}

void KeyPreviewTest::spaceTogglesTheFocusedCheckBox()
{
    QTest::keyClick(board->form.Check6, Qt::Key_Space);
    QCOMPARE(board->flag(6)->Value(), 1);
    // Each click is a press and a release, and the pair toggles the box once: 0 to 1, then back to
    // 0. Space is not judged as a lane's key, so there are no misses.
    QTest::keyClick(board->form.Check6, Qt::Key_Space);
    QCOMPARE(board->flag(6)->Value(), 0);
    QCOMPARE(board->misses(), QString("0"));
}

void KeyPreviewTest::enter_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("clicked");

    QTest::newRow("on a check box: the default button") << "Check3"
                                                        << "Command1";
    QTest::newRow("on a lane button: that button") << "Command4"
                                                   << "Command4";
    QTest::newRow("on Via: Via") << "Command7"
                                 << "Command7";
}

void KeyPreviewTest::enter()
{
    QFETCH(QString, focus);
    QFETCH(QString, clicked);

    // The lookup goes by object name, so each row must name a widget that exists on the form.
    auto *focused = board->form.findChild<QWidget *>(focus);
    focused->setFocus();
    const QList<QAbstractButton *> buttons = board->form.findChildren<QAbstractButton *>();
    // spies[i] watches buttons[i]; the check below depends on both lists keeping the same order.
    // The spies are held by pointer because a QSignalSpy can't be copied or moved.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QAbstractButton *button : buttons)
        spies.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));

    QTest::keyClick(focused, Qt::Key_Return);

    // Exactly one click on the expected button and none on the others: with Check3 focused,
    // Command1 counts 1 and the rest 0.
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(spies[i]->count(), buttons[i]->objectName() == clicked ? 1 : 0);
    // Return must not be judged as a lane's key either, so both counters and all six flags stay at
    // 0.
    QCOMPARE(board->hits(), QString("0"));
    QCOMPARE(board->misses(), QString("0"));
    for (int lane = 1; lane <= 6; ++lane)
        QCOMPARE(board->flag(lane)->Value(), 0);
}

RIFLESSI_TEST_MAIN(KeyPreviewTest)
#include "KeyPreviewTest.moc"
