// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;
class QStyle;
class QStyleOptionGroupBox;

// A group box that keeps its drawn border and title as a pixmap while
// nothing that shows on them changes. A control inside it that is not
// opaque (a label, a check box) repaints the frame behind it whenever it
// changes; the frame then copies its kept pixels instead of having the
// widget style draw the whole box again.
//
// It keeps them only where what lies behind it is one known colour: directly
// on a Form, which paints nothing but its background. The copy is made in
// device pixels for the frame's own place: at a fractional scale the frame's
// origin falls inside a device pixel, and the style draws the box from
// there. It is drawn at that place, in the first paint of a look, and every
// paint of the look, the first one too, copies it one pixel to one pixel.
class Frame : public QGroupBox
{
    Q_OBJECT

public:
    explicit Frame(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Everything that the frame's pixels depend on.
    struct Look
    {
        QColor backdrop;
        QSize size;
        QSize deviceSize;
        // The scale the frame is painted at, and where its origin lies from
        // its first device pixel.
        qreal scale = 1;
        QPointF offset;
        QString title;
        QFont font;
        qint64 paletteKey = 0;
        const QStyle *style = nullptr;
        int state = 0;
        int subControls = 0;
        int activeSubControls = 0;
        int features = 0;

        bool operator==(const Look &other) const = default;
    };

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

    // The look on a painter at `scale`, the frame's origin `offset` from its
    // first device pixel, `deviceSize` pixels; nothing when what lies behind
    // the frame is not known.
    std::optional<Look> currentLook(qreal scale, const QPointF &offset,
                                    const QSize &deviceSize) const;
    // The box and its title, as the style draws them, with the frame's lines
    // on the device pixel rule's edges where the style's own would miss them.
    void paintBox(QPainter &painter);
    bool drawsShadedRectangle(const QStyleOptionGroupBox &option);
    // Draws the box for `look`, the frame at `place` on its device, in
    // points, and keeps its device pixels, from `firstPixel` on.
    void keep(const Look &look, const QPoint &place, const QPoint &firstPixel);

    std::optional<Look> kept_;
    QPixmap pixmap_;
    std::optional<StyleProbe> probe_;
};
