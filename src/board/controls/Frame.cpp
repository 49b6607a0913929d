// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/controls/Frame.h"

#include "board/paint/DevicePixels.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

namespace {

QStyleOptionFrame frameOption(const QStyleOptionGroupBox &groupBox)
{
    QStyleOptionFrame frame;
    frame.QStyleOption::operator=(groupBox);
    frame.features = groupBox.features;
    frame.lineWidth = groupBox.lineWidth;
    frame.midLineWidth = groupBox.midLineWidth;
    return frame;
}

// Whether the style draws a group box's frame as Qt's sunken shaded
// rectangle, as the Windows style does (and the Windows Vista style when no
// theme is active): the two are drawn on a small image and compared.
bool probeShadedRectangle(const QStyle *style, const QStyleOptionGroupBox &groupBox,
                          const QWidget *widget)
{
    QStyleOptionFrame frame = frameOption(groupBox);
    frame.rect = QRect(0, 0, 16, 16);
    QImage byStyle(frame.rect.size(), QImage::Format_ARGB32_Premultiplied);
    byStyle.fill(Qt::transparent);
    QImage shaded = byStyle;
    {
        QPainter painter(&byStyle);
        style->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, widget);
    }
    {
        QPainter painter(&shaded);
        qDrawShadeRect(&painter, frame.rect, frame.palette, true, frame.lineWidth,
                       frame.midLineWidth);
    }
    return byStyle == shaded;
}

} // namespace

Frame::Frame(QWidget *parent) : QGroupBox(parent) {}

void Frame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBox(painter);
}

bool Frame::drawsShadedRectangle(const QStyleOptionGroupBox &option)
{
    const qint64 paletteKey = option.palette.cacheKey();
    if (!probe_ || probe_->style != style() || probe_->paletteKey != paletteKey
        || probe_->lineWidth != option.lineWidth || probe_->midLineWidth != option.midLineWidth)
        probe_ = StyleProbe{style(), paletteKey, option.lineWidth, option.midLineWidth,
                            probeShadedRectangle(style(), option, this)};
    return probe_->shaded;
}

void Frame::paintBox(QPainter &painter)
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const qreal scale = painter.deviceTransform().m11();
    // At a fractional scale two styles draw the frame a row past the edge Qt
    // clips the box to (seen at 125 % and 225 % under Wine): the shaded
    // rectangle of the Windows style rounds the frame's top and its height
    // each on its own, and the Windows Vista style's theme part does the
    // same with its rectangle. Their frame is drawn here in device pixels on
    // the rule's edges, with the gap the style leaves for the title; the
    // style then draws the title. Other styles (Fusion) draw it whole, and so
    // does every style at a whole scale, or a flat or checkable box.
    const bool plainAtFraction = scale != qRound(scale)
        && (option.subControls & QStyle::SC_GroupBoxFrame)
        && !(option.subControls & QStyle::SC_GroupBoxCheckBox)
        && !(option.features & QStyleOptionFrame::Flat);
    const bool shaded = plainAtFraction && drawsShadedRectangle(option);
    const bool themed = plainAtFraction && !shaded
        && style()->name().compare(QLatin1String("windowsvista"), Qt::CaseInsensitive) == 0;
    if (!shaded && !themed) {
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
        return;
    }
    const auto subControl = [&](QStyle::SubControl which) {
        return style()->subControlRect(QStyle::CC_GroupBox, &option, which, this);
    };
    const QRect gap = option.text.isEmpty() ? QRect() : subControl(QStyle::SC_GroupBoxLabel);
    painter.save();
    QPointF offset;
    const QRect device = DevicePixels::toDevicePixels(painter, size(), &offset);
    const QRect box = DevicePixels::inWidget(subControl(QStyle::SC_GroupBoxFrame), scale, offset);
    // Drawn on an image of one pixel to each device pixel, where neither
    // does any rounding of its own.
    QImage lines(device.size(), QImage::Format_ARGB32_Premultiplied);
    lines.fill(Qt::transparent);
    {
        QPainter linePainter(&lines);
        if (shaded) {
            // Lines as thick as the style's at this scale.
            qDrawShadeRect(&linePainter, box, option.palette, true,
                           option.lineWidth * DevicePixels::lineWidth(scale),
                           qRound(option.midLineWidth * scale));
        } else {
            // Without the widget the theme part is drawn on the rectangle
            // as given, in the image's pixels.
            QStyleOptionFrame frame = frameOption(option);
            frame.rect = box;
            style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &linePainter, nullptr);
        }
    }
    QRegion region(device);
    if (!gap.isEmpty())
        region -= DevicePixels::inWidget(gap, scale, offset);
    painter.setClipRegion(region, Qt::IntersectClip);
    painter.drawImage(0, 0, lines);
    painter.restore();

    option.subControls &= ~QStyle::SC_GroupBoxFrame;
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
}
