// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/Frame.h"

#include "board/Form.h"

#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QTimer>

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

void Frame::paintEvent(QPaintEvent *event)
{
    const std::optional<Look> look = rendering_ ? std::nullopt : currentLook();
    if (look && kept_ == look) {
        QPainter(this).drawPixmap(0, 0, pixmap_);
        return;
    }
    QGroupBox::paintEvent(event);
    // A new look is kept once this paint is over: rendering the widget from
    // inside its own paint is not allowed.
    if (look && !keepPending_) {
        keepPending_ = true;
        QTimer::singleShot(0, this, &Frame::keepLook);
    }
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
