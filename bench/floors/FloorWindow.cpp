// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "floors/FloorWindow.h"

#include <QPainter>

// Each key press flips the colour between red and gray and schedules a paint; the fill covers the
// whole widget, so Qt need not erase it first.
FloorWindow::FloorWindow(QWidget *parent) : QWidget(parent), color_(Qt::red)
{
    setWindowTitle(QStringLiteral("floor"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FloorWindow::keyPressEvent(QKeyEvent *)
{
    ++presses_;
    color_ = color_ == Qt::red ? QColor(Qt::gray) : QColor(Qt::red);
    update();
}

void FloorWindow::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), color_);
}
