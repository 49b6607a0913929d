// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/paint/FrameSettle.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

void FrameSettle::settle(QWidget *window, const QPoint &sent)
{
    // Only Qt's X11 backing store waits before it paints; on Wayland the
    // compositor hands each buffer back by itself.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QBackingStore *store = window->backingStore();
    const QWindow *handle = window->windowHandle();
    // Nothing was sent before the window's first frame (Qt's backing store
    // has no image yet, and ending a paint on it would fail); and a paint
    // begun on a window with an alpha channel clears what it covers.
    if (!store || !handle || !handle->isExposed() || !store->paintDevice()
        || handle->format().hasAlpha())
        return;
    // A paint begun over a pixel that was sent waits, once, until the server
    // has read every area sent through shared memory so far; it draws nothing.
    // Only that pixel joins what the next frame sends (the whole window did:
    // without shared memory, as over ssh, each settle then had the next frame
    // upload it all, and a display that needs its colours swapped copied it).
    store->beginPaint(QRegion(QRect(sent, QSize(1, 1))));
    store->endPaint();
}
