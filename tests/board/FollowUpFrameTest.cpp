// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/Board.h"
#include "support/ScriptedRandom.h"
#include "support/TestMain.h"

#include <QHash>
#include <QTest>

namespace {

// Counts the Paint events of the widgets it watches.
class PaintCounter : public QObject
{
public:
    void watch(QWidget *widget) { widget->installEventFilter(this); }
    int operator[](QWidget *widget) const { return paints.value(widget); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return false;
    }

private:
    QHash<QObject *, int> paints;
};

} // namespace

// A key's own change (a hit's grey face) goes to the screen inside its
// handler; what else the key changed (a counter, a flag) is painted a moment
// later, so that it does not compete with the face on its way out. A lane's
// tick never waits for that moment.
class FollowUpFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void keyChangesPaintAfterItsOwnFace_data();
    void keyChangesPaintAfterItsOwnFace();
    void tickPaintsAtOnceAfterAKey();
    void repaintDuringTheHoldPaintsAtOnce();

private:
    void sendFrameRequest()
    {
        QCoreApplication::sendPostedEvents(&board->form, QEvent::UpdateRequest);
    }

    std::unique_ptr<Board> board;
    std::unique_ptr<PaintCounter> paints;
};

void FollowUpFrameTest::init()
{
    // One board at a time: a board hands its services back to the toolkit.
    paints.reset();
    board.reset();
    board = std::make_unique<Board>();
    board->form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&board->form));
    paints = std::make_unique<PaintCounter>();
    paints->watch(board->form.Label1);
    paints->watch(board->form.Label2);
    paints->watch(board->button(1));
    // Whatever showing the window left to paint is painted before the key.
    QTest::qWait(50);
}

void FollowUpFrameTest::keyChangesPaintAfterItsOwnFace_data()
{
    QTest::addColumn<bool>("lit");
    QTest::addColumn<QString>("counterName");
    QTest::newRow("hit: the face now, the hit counter after") << true << "Label1";
    QTest::newRow("miss: the miss counter after") << false << "Label2";
}

void FollowUpFrameTest::keyChangesPaintAfterItsOwnFace()
{
    QFETCH(bool, lit);
    QFETCH(QString, counterName);
    auto *counter = board->form.findChild<QWidget *>(counterName);
    QVERIFY(counter);
    board->random->script({0.25f});
    board->button(1)->setBackColor(lit ? LitColor : IdleColor);
    board->tickCount(1) = 11;
    QTest::qWait(50);
    const int facesBefore = (*paints)[board->button(1)];
    const int countsBefore = (*paints)[counter];

    QTest::keyClick(&board->form, Qt::Key_W);
    QCOMPARE(lit ? board->hits() : board->misses(), QString("1"));
    QCOMPARE((*paints)[board->button(1)], facesBefore + (lit ? 1 : 0));

    // The window's request for its next frame, and nothing else: on Windows a
    // short precise timer's expiry is a posted event too, and the hold's may
    // already be due on a busy machine. The frame is held.
    sendFrameRequest();
    QCOMPARE((*paints)[counter], countsBefore);

    // It is painted once the moment has passed.
    QTRY_COMPARE((*paints)[counter], countsBefore + 1);
}

void FollowUpFrameTest::tickPaintsAtOnceAfterAKey()
{
    paints->watch(board->button(2));
    board->button(1)->setBackColor(IdleColor);
    QTest::qWait(50);
    QTest::keyClick(&board->form, Qt::Key_W); // a miss: its counter is held
    sendFrameRequest();
    const int countsBefore = (*paints)[board->form.Label2];
    const int facesBefore = (*paints)[board->button(2)];

    // Lane 2's tenth tick lights it; its frame, with the held counter in it,
    // is painted as soon as the event loop runs, with no wait.
    board->tickCount(2) = 9;
    board->tick(2);
    sendFrameRequest();
    QCOMPARE(board->button(2)->BackColor(), LitColor);
    QCOMPARE((*paints)[board->button(2)], facesBefore + 1);
    QCOMPARE((*paints)[board->form.Label2], countsBefore + 1);
}

// Only the frame Qt posts is held: a control's repaint() right after a key
// (Qt's own, for a pressed state, or a handler's) is painted at once.
void FollowUpFrameTest::repaintDuringTheHoldPaintsAtOnce()
{
    board->button(1)->setBackColor(IdleColor);
    QTest::qWait(50);
    QTest::keyClick(&board->form, Qt::Key_A); // no lane's key: nothing changes
    const int before = (*paints)[board->form.Label1];
    board->form.Label1->repaint();
    QCOMPARE((*paints)[board->form.Label1], before + 1);
}

RIFLESSI_TEST_MAIN(FollowUpFrameTest)
#include "FollowUpFrameTest.moc"
