// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QGroupBox>

#include <optional>

class QPainter;
class QStyle;
class QStyleOptionGroupBox;

// A group box whose frame lies on the device pixel rule's edges at a
// fractional scale, where a style's own frame would miss them (paintBox).
class Frame : public QGroupBox
{
    Q_OBJECT

public:
    explicit Frame(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What the style was found to draw for the group box's frame, and for
    // which style and palette.
    struct StyleProbe
    {
        const QStyle *style = nullptr;
        qint64 paletteKey = 0;
        int lineWidth = 0;
        int midLineWidth = 0;
        bool shaded = false;
    };

    // The box and its title, as the style draws them, with the frame's lines
    // on the device pixel rule's edges where the style's own would miss them.
    void paintBox(QPainter &painter);
    bool drawsShadedRectangle(const QStyleOptionGroupBox &option);

    std::optional<StyleProbe> probe_;
};
