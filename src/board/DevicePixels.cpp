// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/DevicePixels.h"

#include <QPainter>

#include <cmath>

namespace DevicePixels {

qreal heldScale(qreal scale)
{
    return std::floor(scale * 65536) / 65536;
}

int edge(int logical, qreal scale)
{
    return qRound(logical * heldScale(scale));
}

QRect rect(const QRect &logical, qreal scale)
{
    const int left = edge(logical.left(), scale);
    const int top = edge(logical.top(), scale);
    return QRect(left, top, edge(logical.left() + logical.width(), scale) - left,
                 edge(logical.top() + logical.height(), scale) - top);
}

int lineWidth(qreal scale)
{
    return qMax(1, qRound(heldScale(scale)));
}

QRect toDevicePixels(QPainter &painter, const QSize &size)
{
    // The widget's origin in the window's device pixels is a fraction where
    // its place times the scale is one; Qt clips the widget to the rounded
    // edges around it.
    painter.resetTransform();
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    const QPointF origin = toDevice.map(QPointF(0, 0));
    const int left = qRound(origin.x());
    const int top = qRound(origin.y());
    const int right = qRound(origin.x() + size.width() * scale);
    const int bottom = qRound(origin.y() + size.height() * scale);
    painter.setWorldTransform(QTransform::fromTranslate(left, top) * toDevice.inverted());
    return QRect(0, 0, right - left, bottom - top);
}

} // namespace DevicePixels
