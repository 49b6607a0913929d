// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <array>
#include <functional>

class QPainter;
class QStyle;

// The painted face of a button that fills itself with its own colour, kept
// as a pixmap while nothing that shows on it changes: painting the button is
// then one copy of its pixels. The two faces drawn last are kept, so a button
// that goes back and forth between two colours paints each of them once.
class ButtonFace
{
public:
    // Everything that the face's pixels depend on.
    struct Look
    {
        QColor color;
        QSize size; // in device pixels
        qreal devicePixelRatio = 1;
        QString text;
        QFont font;
        qint64 paletteKey = 0;
        const QStyle *style = nullptr;
        int state = 0; // QStyle::State of the button
        bool isDefault = false;
        bool focusMark = false;

        bool operator==(const Look &other) const = default;
    };

    // The face for `look`, drawn by `draw` in device pixels when it is not
    // kept already. The pixmap is one device pixel to each of its pixels.
    const QPixmap &pixmap(const Look &look, const std::function<void(QPainter &)> &draw);

private:
    struct Entry
    {
        Look look;
        QPixmap pixmap;
    };

    std::array<Entry, 2> entries_;
    std::size_t lastUsed_ = 0;
};
