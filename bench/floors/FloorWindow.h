// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QWidget>

// The least a Qt window can do for a key: a top-level widget that swaps its
// colour on every key press with update() and fills itself with it in
// paintEvent. Sized like a lane button, it is the floor of key-to-server
// latency on this toolkit and display.
class FloorWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FloorWindow(QWidget *parent = nullptr);

    int presses() const { return presses_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor color_;
    int presses_ = 0;
};
