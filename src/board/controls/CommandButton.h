// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "board/paint/Colors.h"

#include <QPushButton>

class QStyleOptionButton;

// A push button with a settable background colour. In the graphical style it
// fills its face with exactly that colour; in the standard style, or while it
// shows the system's face (FaceColor), it is drawn by the widget style.
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CommandButton(QWidget *parent = nullptr);

    ColorValue BackColor() const { return backColor_; }
    void setBackColor(ColorValue color);

    bool isGraphical() const { return graphical_; }
    void setGraphical(bool graphical);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintStyleFace(QPaintEvent *event);
    void describeColor();
    void updateOpacity();
    void drawFace(QPainter &painter, QStyleOptionButton &option, const QColor &color,
                  qreal scale) const;

    ColorValue backColor_ = FaceColor;
    bool graphical_ = false;
};
