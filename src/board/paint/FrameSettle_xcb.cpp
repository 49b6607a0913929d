// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/paint/FrameSettle.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

void FrameSettle::settle(QWidget *window)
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
    // A paint begun over the whole window waits, once, until the server has
    // read every area sent through shared memory so far; it draws nothing and
    // sends nothing.
    store->beginPaint(QRegion(window->rect()));
    store->endPaint();
}
