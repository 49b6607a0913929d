// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/form/Mnemonic.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>

// The toolkit's real message box, on whatever platform theme the environment
// chose: letters never answer it, OK's own keys and a click do.
class MessageBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void textWithoutMnemonic_data();
    void textWithoutMnemonic();
    void lettersLeaveTheBoxOpen_data();
    void lettersLeaveTheBoxOpen();
    void okAnswers_data();
    void okAnswers();

private:
    // Opens the box and runs `drive` on it and its one button once it is shown;
    // the box is closed afterwards whatever `drive` did.
    void withBox(const std::function<void(QMessageBox *, QAbstractButton *)> &drive);
};

// messageBox() blocks in the box's own event loop, so the zero timer has to be queued before the
// call; it then fires inside that loop, with the box open. The lambda's references to locals hold
// because this function is still waiting at that point.
void MessageBoxTest::withBox(const std::function<void(QMessageBox *, QAbstractButton *)> &drive)
{
    auto &toolkit = *static_cast<Toolkit *>(qApp);
    // Drops any replacement handler, so that the real box opens.
    toolkit.setMessageBox(nullptr);
    bool driven = false;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        // A failed check only returns from the function it stands in. Without this guard the box
        // would then stay open and messageBox() would not return.
        const auto closeAnyway = qScopeGuard([box] {
            if (box->isVisible())
                box->done(0);
        });
        QCOMPARE(box->buttons().size(), 1);
        // Set before `drive` runs: it tells that the box was found with its single button, not
        // that `drive` passed.
        driven = true;
        drive(box, box->buttons().constFirst());
    });
    // Every way of answering must give OK, Escape included.
    QCOMPARE(
        toolkit.messageBox(QStringLiteral("Prompt"), Toolkit::Information, QStringLiteral("Title")),
        Toolkit::OkButton);
    QVERIFY(driven);
}

void MessageBoxTest::textWithoutMnemonic_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    // clang-format off
    QTest::newRow("plain") << "OK" << "OK";
    // A single marker goes and its letter stays, wherever in the word it stands.
    QTest::newRow("first letter") << "&OK" << "OK";
    QTest::newRow("inner letter") << "Ann&ulla" << "Annulla";
    // Two ampersands are Qt's way to write a literal one, so the pair is kept as a pair; reducing
    // it to one would turn it into a marker.
    QTest::newRow("literal ampersand") << "Save && Quit" << "Save && Quit";
    // Read from the left: the first two ampersands are a literal pair, the third is the marker,
    // which leaves "&&Yes".
    QTest::newRow("literal then marker") << "&&&Yes" << "&&Yes";
    QTest::newRow("marker after literal") << "A&&B &C" << "A&&B C";
    QTest::newRow("trailing marker") << "OK&" << "OK";
    // A closing bracket that holds only the marker and its letter goes as a whole, along with a
    // space before it, as the next row shows.
    QTest::newRow("bracketed") << "\u786E\u5B9A(&O)" << "\u786E\u5B9A";
    QTest::newRow("bracketed after a space") << "OK (&O)" << "OK";
    // This bracket holds a whole word, so only the marker is dropped.
    QTest::newRow("bracket that is text") << "(&Yes)" << "(Yes)";
    QTest::newRow("empty") << "" << "";
    // clang-format on
}

void MessageBoxTest::textWithoutMnemonic()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QCOMPARE(withoutMnemonic(text), plain);
    // What Qt takes for the text's mnemonic: none.
    QVERIFY(QKeySequence::mnemonic(withoutMnemonic(text)).isEmpty());
}

void MessageBoxTest::lettersLeaveTheBoxOpen_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    // The lanes' letters, in both cases.
    for (const char letter : {'W', 'S', 'X', 'O', 'K', 'M'}) {
        // Qt's letter keys run in alphabetical order from Key_A, like the characters: 'W' - 'A' is
        // 22, and Key_A + 22 is Key_W.
        const int key = Qt::Key_A + (letter - 'A');
        QTest::addRow("%c", letter + ('a' - 'A')) << key << Qt::KeyboardModifiers();
        QTest::addRow("shift+%c", letter) << key << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }
}

void MessageBoxTest::lettersLeaveTheBoxOpen()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    withBox([&](QMessageBox *box, QAbstractButton *ok) {
        // A letter key's code equals its upper-case character, so the key gives the text too:
        // Key_W sends "w", or "W" with Shift.
        const auto letter = QChar(key).toLower();
        const QString text = modifiers & Qt::ShiftModifier ? QString(letter.toUpper()) : letter;
        // Keys go where a user's would, to the focused widget, or to the box itself if none has
        // the focus.
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key), text, modifiers);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key(key), text, modifiers);
        // A mnemonic's press would have pushed OK down, to click it a moment later.
        QVERIFY2(!ok->isDown(), qPrintable(QStringLiteral("OK reads \"%1\"").arg(ok->text())));
        QVERIFY(box->isVisible());
        // The box must still answer after the letter. Return also closes it with OK, the result
        // withBox() expects from messageBox().
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->isVisible());
    });
}

void MessageBoxTest::okAnswers_data()
{
    QTest::addColumn<QString>("answer");
    // Each name is both the row's label and the value okAnswers() chooses by; a name it doesn't
    // single out is sent as Return.
    for (const char *answer : {"Return", "Enter", "Space", "Escape", "click"})
        QTest::newRow(answer) << QString::fromLatin1(answer);
}

void MessageBoxTest::okAnswers()
{
    QFETCH(QString, answer);

    withBox([&](QMessageBox *box, QAbstractButton *ok) {
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        if (answer == QLatin1String("click"))
            QTest::mouseClick(ok, Qt::LeftButton);
        else if (answer == QLatin1String("Space"))
            QTest::keyClick(target, Qt::Key_Space);
        else if (answer == QLatin1String("Escape"))
            QTest::keyClick(target, Qt::Key_Escape);
        else
            QTest::keyClick(target,
                            answer == QLatin1String("Enter") ? Qt::Key_Enter : Qt::Key_Return);
        QVERIFY(!box->isVisible());
    });
}

RIFLESSI_TEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
