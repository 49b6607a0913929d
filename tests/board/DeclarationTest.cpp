// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/Board.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QGroupBox>
#include <QTest>

namespace {

// The focusable controls in the order Tab visits them, from the first focus.
QStringList tabChain(QWidget &form, QWidget *first)
{
    // Follows Qt's focus chain, a ring that also holds widgets Tab skips, such as the frame and
    // the labels; these are stepped over, not listed. The walk ends when it is back at the first
    // widget, or at 50 names should the ring not lead back to it.
    QStringList chain;
    QWidget *w = first;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first && chain.size() < 50);
    Q_UNUSED(form);
    return chain;
}

} // namespace

// Compares a newly built board with the literal values its form is expected to have: places,
// captions, fonts, creation order, tab order and accessible texts. Each test, and each row of
// controls(), builds its own Board, so a colour or caption set in one does not reach the next.
class DeclarationTest : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void controls_data();
    void controls();
    void creationOrder();
    void tabOrderAndFirstFocus();
    void resizingMovesNothing();
    void screenReadersHearNamesAndStates();
};

// The form is not shown here, so its size is the one it was built with, untouched by a window
// manager.
void DeclarationTest::window()
{
    Board board;
    QCOMPARE(board.form.windowTitle(), QString("Form1"));
    QCOMPARE(board.form.size(), QSize(469, 384));
    QVERIFY(board.form.keyPreview());
    QCOMPARE(board.form.Frame1->parentWidget(), &board.form);
    QCOMPARE(board.form.Frame1->title(), QString("Frame1"));
    QVERIFY(board.form.Command1->isDefault());
    for (int lane = 2; lane <= 6; ++lane)
        QVERIFY(!board.button(lane)->isDefault());
}

// Places are in pixels within Frame1, not within the window. Where pixelSize is 0, the family and
// bold columns are fillers that controls() does not compare.
void DeclarationTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize"); // 0: the toolkit's default font
    QTest::addColumn<bool>("bold");

    const QString v = "Verdana", c = "Comic Sans MS";
    // clang-format off
    QTest::newRow("Command1") << "Command1" << QRect(104, 16, 89, 81) << "W" << v << 27 << true;
    QTest::newRow("Command2") << "Command2" << QRect(104, 104, 89, 81) << "S" << v << 27 << true;
    QTest::newRow("Command3") << "Command3" << QRect(104, 192, 89, 81) << "X" << v << 27 << true;
    QTest::newRow("Command4") << "Command4" << QRect(256, 16, 89, 81) << "O" << v << 27 << true;
    // Numbers do not follow the places: Command5 is the bottom button of its column and Command6,
    // at y 104, the middle one.
    QTest::newRow("Command5") << "Command5" << QRect(256, 192, 89, 81) << "M" << v << 27 << true;
    QTest::newRow("Command6") << "Command6" << QRect(256, 104, 89, 81) << "K" << v << 27 << true;
    QTest::newRow("Command7") << "Command7" << QRect(16, 176, 41, 25) << "Via" << "" << 0 << false;
    QTest::newRow("Check1") << "Check1" << QRect(72, 16, 17, 25) << "Check1" << "" << 0 << false;
    QTest::newRow("Check2") << "Check2" << QRect(64, 96, 25, 25) << "" << "" << 0 << false;
    QTest::newRow("Check3") << "Check3" << QRect(72, 176, 17, 17) << "Check3" << "" << 0 << false;
    QTest::newRow("Check4") << "Check4" << QRect(376, 16, 25, 25) << "" << "" << 0 << false;
    QTest::newRow("Check5") << "Check5" << QRect(376, 88, 25, 25) << "" << "" << 0 << false;
    QTest::newRow("Check6") << "Check6" << QRect(376, 192, 25, 25) << "" << "" << 0 << false;
    QTest::newRow("Label1") << "Label1" << QRect(104, 296, 89, 33) << "0" << c << 19 << false;
    QTest::newRow("Label2") << "Label2" << QRect(256, 296, 89, 33) << "0" << c << 19 << false;
    // clang-format on
}

void DeclarationTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);

    Board board;
    auto *control = board.form.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), board.form.Frame1);
    QCOMPARE(control->geometry(), place);

    // Stays empty for a control that is neither a button nor a Label, which then passes only if
    // its row has an empty caption.
    QString text;
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        text = button->text();
    else if (auto *label = qobject_cast<Label *>(control))
        text = label->Caption();
    QCOMPARE(text, caption);

    const QFont font = control->font();
    if (pixelSize == 0) {
        // The whole font is compared with the application's font for that class of widget, so any
        // attribute set on the control alone shows up.
        QCOMPARE(font, QApplication::font(control));
    } else {
        // This is the family asked for, not the one the system found, so the row holds on a
        // machine without Verdana or Comic Sans MS.
        QCOMPARE(font.families().value(0), family);
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.bold(), bold);
        QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    }
    if (auto *label = qobject_cast<Label *>(control)) {
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QVERIFY(label->isBordered());
        // The border takes one pixel on each side: a label of 89 by 33 leaves 87 by 31 for its
        // text.
        QCOMPARE(label->contentsRect(), label->rect().adjusted(1, 1, -1, -1));
    }
}

void DeclarationTest::creationOrder()
{
    Board board;
    QStringList order;
    // Qt appends a child when it gets its parent, so this list gives the creation order as long as
    // no widget is raised or lowered. The timers are children of the frame too and belong in it;
    // unnamed children are left out.
    for (QObject *child : board.form.Frame1->children()) {
        if (!child->objectName().isEmpty())
            order << child->objectName();
    }
    const QStringList expected{
        "Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7",
        "Timer1",   "Timer2",   "Timer3",   "Timer4",   "Timer5",   "Timer6",   "Check1",
        "Check2",   "Check3",   "Check4",   "Check5",   "Check6",   "Label1",   "Label2"};
    QCOMPARE(order, expected);
}

void DeclarationTest::tabOrderAndFirstFocus()
{
    Board board;
    board.form.open();
    // Without an active window focusWidget() is null, so the first focus can be read only after
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&board.form));
    QCOMPARE(QApplication::focusWidget(), board.form.Check6);

    // Tab runs through the controls in reverse order of creation, from Check6 down to Command1.
    // The walk covers the whole ring, so an extra tab stop anywhere in the window would break the
    // match.
    const QStringList expected{"Check6",   "Check5",   "Check4",   "Check3",   "Check2",
                               "Check1",   "Command7", "Command6", "Command5", "Command4",
                               "Command3", "Command2", "Command1"};
    QCOMPARE(tabChain(board.form, board.form.Check6), expected);
    QCOMPARE(board.form.Frame1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(board.form.Label1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(board.form.Label2->focusPolicy(), Qt::NoFocus);
}

void DeclarationTest::resizingMovesNothing()
{
    Board board;
    board.form.show();
    // Nearly twice the built size of 469 by 384: a layout or a stretching frame would move or
    // widen something here.
    board.form.resize(900, 700);
    QCOMPARE(board.form.Frame1->geometry(), QRect(8, 24, 449, 353));
    QCOMPARE(board.form.Command5->geometry(), QRect(256, 192, 89, 81));
    QCOMPARE(board.form.Label2->geometry(), QRect(256, 296, 89, 33));
}

void DeclarationTest::screenReadersHearNamesAndStates()
{
    Board board;
    board.form.show();
    // Asks through Qt's accessibility interface, as a screen reader would, instead of reading the
    // widget's own properties.
    const auto text = [](QWidget *w, QAccessible::Text t) {
        return QAccessible::queryAccessibleInterface(w)->text(t);
    };
    QCOMPARE(text(board.form.Command6, QAccessible::Name), QString("K"));
    QCOMPARE(text(board.form.Command6, QAccessible::Description), QString("grigio"));
    // The colour of a lane is otherwise only visible, so its description has to change with the
    // face, from grey to red in Italian.
    board.form.Command6->setBackColor(LitColor);
    QCOMPARE(text(board.form.Command6, QAccessible::Description), QString("rosso"));

    // Check5 has an empty caption, so its name has to come from elsewhere; it names the key of
    // Command6, whose caption is K.
    QCOMPARE(text(board.form.Check5, QAccessible::Name), QString("Corsia tasto K"));
    QVERIFY(!QAccessible::queryAccessibleInterface(board.form.Check5)->state().checked);
    board.form.Check5->setValue(1);
    QVERIFY(QAccessible::queryAccessibleInterface(board.form.Check5)->state().checked);

    // A counter is read out by its current figure: the name follows the caption, while the
    // description tells what is counted.
    board.form.Label2->setCaption("7");
    QCOMPARE(text(board.form.Label2, QAccessible::Name), QString("7"));
    QCOMPARE(text(board.form.Label2, QAccessible::Description), QString("Errori"));
}

RIFLESSI_TEST_MAIN(DeclarationTest)
#include "DeclarationTest.moc"
