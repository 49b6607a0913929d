// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/paint/ButtonFace.h"

#include <QPainter>

const QPixmap &ButtonFace::pixmap(const Look &look, const std::function<void(QPainter &)> &draw)
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].pixmap.isNull() && entries_[i].look == look) {
            lastUsed_ = i;
            return entries_[i].pixmap;
        }
    }
    // Replaces the face not used last. A face of its own colour covers every
    // pixel, so the pixmap needs no alpha channel and is copied, not blended,
    // onto the screen.
    lastUsed_ = 1 - lastUsed_;
    Entry &entry = entries_[lastUsed_];
    entry.look = look;
    entry.pixmap = QPixmap(look.size);
    entry.pixmap.fill(look.color);
    QPainter painter(&entry.pixmap);
    draw(painter);
    return entry.pixmap;
}
