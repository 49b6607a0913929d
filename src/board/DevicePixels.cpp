// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/DevicePixels.h"

#include <QPainter>

#include <array>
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

struct Span
{
    int from; // in the image
    int to;   // in the result
    int length;
};

// How the image's columns (rows) of `length` go to `wanted`: two spans.
std::array<Span, 2> spans(int length, int wanted, int seamAt)
{
    if (wanted == length + 1) // seamAt twice
        return {{{0, 0, seamAt + 1}, {seamAt, seamAt + 1, length - seamAt}}};
    if (wanted == length - 1) // seamAt left out
        return {{{0, 0, seamAt}, {seamAt + 1, seamAt, length - seamAt - 1}}};
    return {{{0, 0, qMin(length, wanted)}, {0, 0, 0}}};
}

} // namespace

QImage fitted(const QImage &image, const QSize &size)
{
    QImage source = image;
    source.setDevicePixelRatio(1);
    if (source.size() == size)
        return source;
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    const auto xs = spans(source.width(), size.width(), seam(source, true));
    const auto ys = spans(source.height(), size.height(), seam(source, false));
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const Span &x : xs)
        for (const Span &y : ys)
            if (x.length > 0 && y.length > 0)
                painter.drawImage(QRect(x.to, y.to, x.length, y.length), source,
                                  QRect(x.from, y.from, x.length, y.length));
    return result;
}

} // namespace DevicePixels
