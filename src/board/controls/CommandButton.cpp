// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/controls/CommandButton.h"

#include "board/form/Toolkit.h"
#include "board/paint/DevicePixels.h"
#include "board/process/RuntimeError.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <qdrawutil.h>

#include <cmath>

namespace {

QColor toQColor(ColorValue value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Relative luminance and contrast ratio, as WCAG defines them for text.
qreal luminance(const QColor &color)
{
    const auto linear
        = [](qreal c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF())
        + 0.0722 * linear(color.blueF());
}

qreal contrast(const QColor &a, const QColor &b)
{
    const qreal la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The colour scheme's text colour where it reads on the face (4.5:1), else
// black or white, whichever reads better: a dark scheme's light text does
// not on a light or red face.
QColor readableOn(const QColor &face, const QColor &text)
{
    constexpr qreal Readable = 4.5;
    if (contrast(text, face) >= Readable)
        return text;
    return contrast(Qt::black, face) >= contrast(Qt::white, face) ? QColor(Qt::black)
                                                                  : QColor(Qt::white);
}

} // namespace

CommandButton::CommandButton(QWidget *parent) : QPushButton(parent) {}

void CommandButton::setBackColor(ColorValue color)
{
    // An RGB value uses the low three bytes only; the face reference is the one other value.
    if (!isRgbColor(color) && color != FaceColor)
        throw RuntimeError::invalidPropertyValue(
            QStringLiteral("button BackColor 0x%1").arg(color, 8, 16, QLatin1Char('0')));
    if (color == backColor_)
        return;
    backColor_ = color;
    if (graphical_) {
        describeColor();
        updateOpacity();
        // A change made by the player (a key, a click) is painted and sent to
        // the screen now, before the rest of the handler runs: a hit shows as
        // soon as the colour is set. A timer tick's change shows in the next
        // frame, so that the tick's handler stays short and the lanes keep time.
        const auto *toolkit = qobject_cast<const Toolkit *>(QCoreApplication::instance());
        if (toolkit && toolkit->isInTick())
            update();
        else
            repaint();
    }
}

void CommandButton::describeColor()
{
    // Screen readers hear the colour that sighted players see.
    QString description;
    if (backColor_ == LitColor)
        description = QStringLiteral("rosso");
    else if (backColor_ == IdleColor)
        description = QStringLiteral("grigio");
    else if (isRgbColor(backColor_))
        description = toQColor(backColor_).name();
    setAccessibleDescription(description);
}

void CommandButton::setGraphical(bool graphical)
{
    graphical_ = graphical;
    describeColor();
    updateOpacity();
    update();
}

void CommandButton::updateOpacity()
{
    // A face of our own covers every pixel of the button, so nothing behind it
    // (the frame, with its title and border) needs painting when it changes.
    // Qt counts a widget as opaque when it fills its background; the fill
    // itself is skipped, as paintEvent paints every pixel.
    const bool ownFace = graphical_ && isRgbColor(backColor_);
    // The fill keeps it opaque when a style clears the attribute: Fusion
    // does, for every button it polishes (on its first show and on a change
    // of style), and the frame would then be painted beneath each repaint.
    setAutoFillBackground(ownFace);
    setAttribute(Qt::WA_OpaquePaintEvent, ownFace);
}

void CommandButton::paintEvent(QPaintEvent *event)
{
    if (!graphical_ || !isRgbColor(backColor_)) {
        paintStyleFace(event);
        return;
    }

    // Our own face, so that the colour is exact whatever the widget style does
    // with button palettes (gradients, tints); the label and focus mark are the
    // style's.
    QStyleOptionButton option;
    initStyleOption(&option);
    QPainter painter(this);
    const qreal scale = painter.deviceTransform().m11();
    // The face is drawn in device pixels out to the edges Qt clips the
    // button to, so that its border is whole at a fractional scale too, on
    // an image of one pixel to each: on the window's backing store at a
    // fractional ratio, Qt's bevel (qDrawWinButton) scales its lines a
    // second time and misses the clip's edges.
    const QRect device = DevicePixels::toDevicePixels(painter, size());
    const QColor color = toQColor(backColor_);
    QImage face(device.size(), QImage::Format_RGB32);
    face.fill(color);
    {
        QPainter facePainter(&face);
        drawFace(facePainter, option, color, scale);
    }
    painter.drawImage(0, 0, face);
}

void CommandButton::drawFace(QPainter &painter, QStyleOptionButton &option, const QColor &color,
                             qreal scale) const
{
    // As a painter on the widget itself would start.
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.setBackground(palette().brush(backgroundRole()));

    // The default button's dark ring and the two-pixel bevel in whole device
    // pixels; the ring as thick as a one-pixel line at this scale.
    QRect face(0, 0, painter.device()->width(), painter.device()->height());
    if (isDefault()) {
        const int ring = DevicePixels::lineWidth(scale);
        const QColor shadow = palette().color(QPalette::Shadow);
        painter.fillRect(face.left(), face.top(), face.width(), ring, shadow);
        painter.fillRect(face.left(), face.bottom() - ring + 1, face.width(), ring, shadow);
        painter.fillRect(face.left(), face.top(), ring, face.height(), shadow);
        painter.fillRect(face.right() - ring + 1, face.top(), ring, face.height(), shadow);
        face.adjust(ring, ring, -ring, -ring);
    }
    const QBrush fill(color);
    qDrawWinButton(&painter, face, palette(), isDown() || isChecked(), &fill);

    // The caption and the focus mark in the button's own coordinates.
    painter.scale(scale, scale);
    const QRect logical = isDefault() ? rect().adjusted(1, 1, -1, -1) : rect();
    option.rect = logical;
    option.palette.setColor(QPalette::ButtonText,
                            readableOn(color, option.palette.color(QPalette::ButtonText)));
    style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, this);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = logical.adjusted(4, 4, -4, -4);
        focus.backgroundColor = color;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void CommandButton::paintStyleFace(QPaintEvent *event)
{
    QPainter painter(this);
    const qreal scale = painter.deviceTransform().m11();
    if (scale == qRound(scale)) {
        painter.end();
        QPushButton::paintEvent(event);
        return;
    }
    // At a fractional scale the style draws the button from the widget's
    // fractional origin, at its rounded size: its far line could fall past
    // the edge Qt clips the button to, or its first a pixel inside the one
    // where a lane's own face starts. It is drawn stretched onto the clip,
    // from the widget's first device pixel, as our own face is.
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect device = DevicePixels::toDevicePixels(painter, size());
    painter.drawImage(0, 0,
                      DevicePixels::drawnOnto(size(), scale, device.size(), [&](QPainter &face) {
                          face.setFont(font());
                          face.setPen(palette().color(foregroundRole()));
                          face.setBackground(palette().brush(backgroundRole()));
                          style()->drawControl(QStyle::CE_PushButton, &option, &face, this);
                      }));
}
