// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/paint/FrameSettle.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

// A patch of one colour inside a window, as a lane button's face is.
class Patch : public QWidget
{
public:
    using QWidget::QWidget;
    QColor color = Qt::red;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), color); }
};

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The colour the server holds at a point of the window.
QColor shown(QWidget &window, QPoint at)
{
    const QImage grab = window.screen()->grabWindow(window.winId(), at.x(), at.y(), 1, 1).toImage();
    return grab.pixelColor(0, 0);
}

} // namespace

// On a real X server: a window's frames sent through shared memory, and what
// settling them spares the next paint over them.
class FrameSettleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void settledRepaintSendsNoWait();
    void settleBeforeTheFirstFrame();

private:
    // Requests that a repaint of the patch in a new colour makes, after a
    // frame of it was sent and, if `settle`, settled.
    int repaintRequests(bool settle, QColor before, QColor after);
};

void FrameSettleTest::initTestCase()
{
    if (!connection())
        QSKIP("needs Qt's X11 platform (QT_QPA_PLATFORM=xcb) and an X server");
}

int FrameSettleTest::repaintRequests(bool settle, QColor before, QColor after)
{
    QWidget window;
    window.resize(120, 80);
    auto *patch = new Patch(&window);
    patch->setGeometry(20, 20, 60, 40);
    patch->color = before;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return -1;
    // A frame of the patch, sent through shared memory.
    patch->repaint();
    if (!QTest::qWaitFor([&] { return shown(window, {30, 30}) == before; }))
        return -4;

    if (settle) {
        FrameSettle::settle(&window, QPoint(30, 30));
        // Settling draws nothing and sends nothing to the window.
        if (shown(window, {30, 30}) != before)
            return -2;
    }
    xcb_connection_t *x = connection();
    const unsigned first = xcb_no_operation(x).sequence;
    patch->color = after;
    patch->repaint();
    const unsigned last = xcb_no_operation(x).sequence;
    xcb_flush(x);
    // The new colour is in the server.
    if (shown(window, {30, 30}) != after)
        return -3;
    return int(last - first - 1);
}

void FrameSettleTest::settledRepaintSendsNoWait()
{
    // Unsettled, Qt's backing store first asks the server for a reply (one
    // request more) before it paints over pixels it sent through shared
    // memory; settled, the repaint sends its pixels alone.
    const int unsettled = repaintRequests(false, Qt::red, Qt::lightGray);
    const int settled = repaintRequests(true, Qt::red, Qt::lightGray);
    QVERIFY2(
        unsettled > 0 && settled > 0,
        qPrintable(QStringLiteral("a repaint went wrong: %1, %2").arg(unsettled).arg(settled)));
    QCOMPARE(unsettled - settled, 1);
}

void FrameSettleTest::settleBeforeTheFirstFrame()
{
    // A window not shown yet, then shown but not painted yet: nothing was
    // sent, and settling does nothing (Qt's backing store has no image).
    QWidget window;
    window.resize(120, 80);
    FrameSettle::settle(&window, QPoint(30, 30));
    window.show();
    FrameSettle::settle(&window, QPoint(30, 30));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    FrameSettle::settle(&window, QPoint(30, 30));
}

RIFLESSI_TEST_MAIN(FrameSettleTest)
#include "FrameSettleTest.moc"
