// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// The floor of real play: a top-level widget the size of a lane button, red
// until a key turns it grey, and red again on a timer a little later, as a
// lane lights again. Both changes are painted the plainest way Qt has:
// update(), then one fill in paintEvent.
class RelightingFloor : public QWidget
{
    Q_OBJECT

public:
    explicit RelightingFloor(QWidget *parent = nullptr);

    // Keys that found it red.
    int hits() const { return hits_; }
    bool isLit() const { return lit_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void relight();

    QTimer relight_;
    bool lit_ = true;
    int hits_ = 0;
};
