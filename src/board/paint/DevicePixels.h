// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QVersionNumber>
#include <QtGlobal>

#include <functional>

class QPainter;

// Where a control's rectangle lands on the screen's pixels at a fractional
// scale. Declared places are whole client pixels; at scale s an edge at x
// falls on the device pixel edge round(x * s), each edge on its own, with the
// scale held as Qt holds a paint device's pixel ratio: to 1/65536ths before
// Qt 6.8, exactly from 6.8 on (Qt 6.4 paints Xft.dpi 106 at 1.1041565, Qt 6.8
// at 1.1041667, and a control at 264 px starts on device pixel 291 or 292). The
// client area is round(width * s) by round(height * s), and two controls
// that touch at scale 1 still touch at any scale. This is also where Qt clips
// each widget's paint, so a box drawn on these edges is drawn whole.
namespace DevicePixels {

// The scale as a paint device of Qt `qt` holds it; without `qt`, of the Qt
// this program runs on. The overloads that take `qt` are for a program that
// judges the pixels of another, which may run on another Qt.
qreal heldScale(qreal scale, const QVersionNumber &qt);
qreal heldScale(qreal scale);

// The device pixel edge of the client pixel edge `logical`.
int edge(int logical, qreal scale, const QVersionNumber &qt);
int edge(int logical, qreal scale);

// A client rectangle's device pixels.
QRect rect(const QRect &logical, qreal scale, const QVersionNumber &qt);
QRect rect(const QRect &logical, qreal scale);

// Thickness in device pixels of a line one client pixel wide.
int lineWidth(qreal scale, const QVersionNumber &qt);
int lineWidth(qreal scale);

// Turns `painter`, open on a widget of `size`, to device pixels: on return
// (0, 0) is the widget's first device pixel, and the result is the widget's
// device rectangle from there, by the rule above.
// `offset`, if given, gets where the widget's origin lies from that first
// device pixel (a fraction of a pixel either way).
QRect toDevicePixels(QPainter &painter, const QSize &size, QPointF *offset = nullptr);

// What `draw` paints over a widget of `size` at the scale, stretched onto
// `device`, the widget's device size by the rule: what is drawn at the
// widget's edges lands on the image's edges, one pixel to each device pixel.
QImage drawnOnto(const QSize &size, qreal scale, const QSize &device,
                 const std::function<void(QPainter &)> &draw);

// A rectangle of the widget's client pixels in its device pixels, counted
// from the widget's first device pixel, `offset` as toDevicePixels() gives
// it: each edge where the rule puts it in the window.
QRect inWidget(const QRect &logical, qreal scale, const QPointF &offset);

} // namespace DevicePixels
