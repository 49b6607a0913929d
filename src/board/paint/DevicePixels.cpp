// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/paint/DevicePixels.h"

#include <QPainter>

#include <cmath>

namespace DevicePixels {

qreal heldScale(qreal scale, const QVersionNumber &qt)
{
    // Before 6.8 a paint device gave its ratio only as an integer metric in
    // 1/65536ths, rounded down; 6.8 added one that carries the exact value.
    if (qt < QVersionNumber(6, 8))
        return std::floor(scale * 65536) / 65536;
    return scale;
}

qreal heldScale(qreal scale)
{
    return heldScale(scale, QVersionNumber::fromString(QLatin1String(qVersion())));
}

int edge(int logical, qreal scale, const QVersionNumber &qt)
{
    return qRound(logical * heldScale(scale, qt));
}

int edge(int logical, qreal scale)
{
    return qRound(logical * heldScale(scale));
}

QRect rect(const QRect &logical, qreal scale, const QVersionNumber &qt)
{
    return inWidget(logical, heldScale(scale, qt), QPointF());
}

QRect rect(const QRect &logical, qreal scale)
{
    return inWidget(logical, heldScale(scale), QPointF());
}

int lineWidth(qreal scale, const QVersionNumber &qt)
{
    return qMax(1, qRound(heldScale(scale, qt)));
}

int lineWidth(qreal scale)
{
    return qMax(1, qRound(heldScale(scale)));
}

QRect toDevicePixels(QPainter &painter, const QSize &size, QPointF *offset)
{
    // The widget's origin in the window's device pixels is a fraction where
    // its place times the scale is one; Qt clips the widget to the rounded
    // edges around it. A translation the painter already has counts: a kept
    // copy is drawn with the widget moved to its place on the window.
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    const QPointF origin = toDevice.map(QPointF(0, 0));
    const int left = qRound(origin.x());
    const int top = qRound(origin.y());
    const int right = qRound(origin.x() + size.width() * scale);
    const int bottom = qRound(origin.y() + size.height() * scale);
    if (offset)
        *offset = origin - QPointF(left, top);
    painter.resetTransform();
    painter.setWorldTransform(QTransform::fromTranslate(left, top)
                              * painter.deviceTransform().inverted());
    return QRect(0, 0, right - left, bottom - top);
}

QImage drawnOnto(const QSize &size, qreal scale, const QSize &device,
                 const std::function<void(QPainter &)> &draw)
{
    // At the scale itself, as the style draws on the screen, and stretched
    // by the fraction of a pixel the rule's size differs from the rounded one.
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(device.width() / (size.width() * scale),
                      device.height() / (size.height() * scale));
        draw(painter);
    }
    image.setDevicePixelRatio(1);
    return image;
}

QRect inWidget(const QRect &logical, qreal scale, const QPointF &offset)
{
    const auto at = [&](qreal from, int logicalEdge) { return qRound(from + logicalEdge * scale); };
    const int left = at(offset.x(), logical.left());
    const int top = at(offset.y(), logical.top());
    return QRect(left, top, at(offset.x(), logical.left() + logical.width()) - left,
                 at(offset.y(), logical.top() + logical.height()) - top);
}

} // namespace DevicePixels
