// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "floors/RelightingFloor.h"

#include <QPainter>
#include <QRandomGenerator>

RelightingFloor::RelightingFloor(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("floor"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    relight_.setSingleShot(true);
    connect(&relight_, &QTimer::timeout, this, &RelightingFloor::relight);
}

void RelightingFloor::keyPressEvent(QKeyEvent *)
{
    if (!lit_)
        return;
    ++hits_;
    lit_ = false;
    update();
    // As soon again as a lane of the game may be seen red after a hit elsewhere.
    relight_.start(QRandomGenerator::global()->bounded(100, 300));
}

void RelightingFloor::relight()
{
    lit_ = true;
    update();
}

void RelightingFloor::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), lit_ ? QColor(Qt::red) : QColor(Qt::lightGray));
}
