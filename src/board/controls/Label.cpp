// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/controls/Label.h"

#include "board/paint/DevicePixels.h"

#include <QPainter>

Label::Label(QWidget *parent) : QLabel(parent) {}

void Label::setBordered(bool bordered)
{
    bordered_ = bordered;
    // The text keeps the room a one-pixel frame leaves it.
    const int margin = bordered ? 1 : 0;
    setContentsMargins(margin, margin, margin, margin);
    update();
}

void Label::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!bordered_)
        return;
    // The style would draw the box from the widget's fractional origin with
    // a rounded width, one device pixel past the edge where Qt clips the
    // widget at some scales; these edges are the clip's own.
    QPainter painter(this);
    const qreal scale = painter.deviceTransform().m11();
    const QRect box = DevicePixels::toDevicePixels(painter, size());
    const int line = DevicePixels::lineWidth(scale);
    const QColor color = palette().color(foregroundRole());
    painter.fillRect(box.left(), box.top(), box.width(), line, color);
    painter.fillRect(box.left(), box.bottom() - line + 1, box.width(), line, color);
    painter.fillRect(box.left(), box.top(), line, box.height(), color);
    painter.fillRect(box.right() - line + 1, box.top(), line, box.height(), color);
}
