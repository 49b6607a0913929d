#include "board/CommandButton.h"

#include "board/RuntimeError.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <qdrawutil.h>

namespace {

QColor toQColor(ColorValue value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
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
        update();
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
    update();
}

void CommandButton::paintEvent(QPaintEvent *event)
{
    if (!graphical_ || !isRgbColor(backColor_)) {
        QPushButton::paintEvent(event);
        return;
    }

    // Our own face, so that the colour is exact whatever the widget style does
    // with button palettes (gradients, tints); the label and focus mark are the style's.
    QPainter painter(this);
    QRect face = rect();
    if (isDefault()) {
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(face.adjusted(0, 0, -1, -1));
        face.adjust(1, 1, -1, -1);
    }
    const QBrush fill(toQColor(backColor_));
    qDrawWinButton(&painter, face, palette(), isDown() || isChecked(), &fill);

    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = face;
    style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, this);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = face.adjusted(4, 4, -4, -4);
        focus.backgroundColor = fill.color();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
