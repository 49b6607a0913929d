// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <optional>

class QStyle;

// A group box that keeps its drawn border and title as a pixmap while
// nothing that shows on them changes. A control inside it that is not
// opaque (a label, a check box) repaints the frame behind it whenever it
// changes; the frame then copies its kept pixels instead of having the
// widget style draw the whole box again.
//
// It keeps them only where what lies behind it is one known colour: directly
// on a Form, which paints nothing but its background. The copy is made by
// Qt's own rendering of the widget, after the first paint of a look, so its
// pixels are those of the box drawn on the window.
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
        qreal devicePixelRatio = 1;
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

    // The look now; nothing when what lies behind the frame is not known.
    std::optional<Look> currentLook() const;
    // The box and its title, as the style draws them, with the frame's lines
    // on the device pixel rule's edges where the style's own would miss them.
    void paintBox();
    void keepLook();

    std::optional<Look> kept_;
    QPixmap pixmap_;
    bool rendering_ = false;
    bool keepPending_ = false;
};
