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

QRect inWidget(const QRect &logical, qreal scale, const QPointF &offset)
{
    const auto at = [&](qreal from, int logicalEdge) { return qRound(from + logicalEdge * scale); };
    const int left = at(offset.x(), logical.left());
    const int top = at(offset.y(), logical.top());
    return QRect(left, top, at(offset.x(), logical.left() + logical.width()) - left,
                 at(offset.y(), logical.top() + logical.height()) - top);
}

namespace {

// The first column (or row) `c`, going in from the far edge, that is the same
// as the one before it; the middle if there is none.
int seam(const QImage &image, bool columns)
{
    const int length = columns ? image.width() : image.height();
    const int across = columns ? image.height() : image.width();
    const auto same = [&](int a, int b) {
        for (int i = 0; i < across; ++i) {
            const QRgb pa = columns ? image.pixel(a, i) : image.pixel(i, a);
            const QRgb pb = columns ? image.pixel(b, i) : image.pixel(i, b);
            if (pa != pb)
                return false;
        }
        return true;
    };
    for (int c = length - 2; c > length / 2; --c)
        if (same(c, c - 1))
            return c;
    return length / 2;
}

// Draws the columns (rows, when `columns` is false) of `source` onto
// `painter` as `wanted` of them: the part from `seamAt` on goes to the far
// edge, the part before it stays, and the column before `seamAt` fills the
// columns between or the columns before it give way.
void drawSpans(QPainter &painter, const QImage &source, int wanted, int seamAt, bool columns,
               int otherFrom, int otherTo, int otherLength)
{
    const int length = columns ? source.width() : source.height();
    const int tail = length - seamAt;
    const int head = qMax(0, qMin(seamAt, wanted - tail));
    const auto copy = [&](int from, int to, int count, int sourceCount) {
        if (count <= 0 || sourceCount <= 0)
            return;
        if (columns)
            painter.drawImage(QRect(to, otherTo, count, otherLength), source,
                              QRect(from, otherFrom, sourceCount, otherLength));
        else
            painter.drawImage(QRect(otherTo, to, otherLength, count), source,
                              QRect(otherFrom, from, otherLength, sourceCount));
    };
    copy(0, 0, head, head);
    copy(qMax(0, seamAt - 1), head, wanted - tail - head, 1);
    copy(seamAt, wanted - tail, tail, tail);
}

} // namespace

QImage fitted(const QImage &image, const QSize &size)
{
    QImage source = image;
    source.setDevicePixelRatio(1);
    if (source.size() == size)
        return source;
    // Columns first, into an image as tall as the source; then its rows.
    QImage across(size.width(), source.height(), QImage::Format_ARGB32_Premultiplied);
    across.fill(Qt::transparent);
    {
        QPainter painter(&across);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        drawSpans(painter, source, size.width(), seam(source, true), true, 0, 0, source.height());
    }
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    drawSpans(painter, across, size.height(), seam(across, false), false, 0, 0, size.width());
    return result;
}

QImage drawnWhole(const QSize &size, qreal scale, const std::function<void(QPainter &)> &draw)
{
    // A style may draw its far line a fraction past the rounded size: the
    // image has two columns and rows more, kept only where something fell.
    QImage drawn(size * scale + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(scale);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        draw(painter);
    }
    const auto empty = [&](bool column, int last) {
        const int across = column ? drawn.height() : drawn.width();
        for (int i = 0; i < across; ++i)
            if (qAlpha(column ? drawn.pixel(last, i) : drawn.pixel(i, last)) != 0)
                return false;
        return true;
    };
    const auto keptLength = [&](bool column) {
        int length = column ? drawn.width() : drawn.height();
        for (int extra = 0; extra < 2 && empty(column, length - 1); ++extra)
            --length;
        return length;
    };
    const QSize kept(keptLength(true), keptLength(false));
    QImage result = drawn.copy(QRect(QPoint(0, 0), kept));
    result.setDevicePixelRatio(scale);
    return result;
}

} // namespace DevicePixels
