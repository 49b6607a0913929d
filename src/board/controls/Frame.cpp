// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/controls/Frame.h"

#include "board/form/Form.h"
#include "board/paint/DevicePixels.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTimer>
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
// theme is active): the two are drawn once on a small image and compared.
bool drawsShadedRectangle(const QStyle *style, const QStyleOptionGroupBox &groupBox,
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

std::optional<Frame::Look> Frame::currentLook() const
{
    const QWidget *behind = parentWidget();
    if (!qobject_cast<const Form *>(behind))
        return std::nullopt;
    const QBrush backdrop = behind->palette().brush(behind->backgroundRole());
    if (backdrop.style() != Qt::SolidPattern || !backdrop.isOpaque())
        return std::nullopt;
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    return Look{backdrop.color(),
                size(),
                devicePixelRatioF(),
                title(),
                font(),
                palette().cacheKey(),
                style(),
                int(option.state),
                int(option.subControls),
                int(option.activeSubControls),
                int(option.features)};
}

void Frame::paintEvent(QPaintEvent *)
{
    const std::optional<Look> look = rendering_ ? std::nullopt : currentLook();
    if (look && kept_ == look) {
        QPainter(this).drawPixmap(0, 0, pixmap_);
        return;
    }
    paintBox();
    // A new look is kept once this paint is over: rendering the widget from
    // inside its own paint is not allowed.
    if (look && !keepPending_) {
        keepPending_ = true;
        QTimer::singleShot(0, this, &Frame::keepLook);
    }
}

void Frame::paintBox()
{
    QStylePainter painter(this);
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
    const bool shaded = plainAtFraction && drawsShadedRectangle(style(), option, this);
    const bool themed = plainAtFraction && !shaded
        && style()->name().compare(QLatin1String("windowsvista"), Qt::CaseInsensitive) == 0;
    if (!shaded && !themed) {
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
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
    painter.setClipRegion(region);
    painter.drawImage(0, 0, lines);
    painter.restore();

    option.subControls &= ~QStyle::SC_GroupBoxFrame;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

void Frame::keepLook()
{
    keepPending_ = false;
    const std::optional<Look> look = currentLook();
    if (!look)
        return;
    // The window's background, then the box alone, drawn by its own paint.
    pixmap_ = QPixmap(look->size * look->devicePixelRatio);
    pixmap_.setDevicePixelRatio(look->devicePixelRatio);
    pixmap_.fill(look->backdrop);
    rendering_ = true;
    render(&pixmap_, QPoint(), QRegion(), {});
    rendering_ = false;
    kept_ = look;
}
