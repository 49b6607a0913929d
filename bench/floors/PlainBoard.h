// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

#include <vector>

class Form1;
class PlainLane;

// The reference the game is judged against: the game's board as a Qt
// developer would write it by hand, with each control at the game's place,
// with its text and font. A QGroupBox "Frame1" holds six QCheckBoxes (the
// focus on the last), two boxed QLabel counters, a "Via" QPushButton and six
// lanes that are plain QWidgets filling red or grey. A lane's key (K and M
// crossed, as in the game) is handled in the window's keyPressEvent: a red
// lane turns grey at once with repaint(), and lights again with update() as
// long after as a lane of the game would. Nothing else changes on a key: no
// counter, no flag.
//
// Its variant with button lanes changes one thing: each lane is a
// QPushButton subclass that paints the same fill, so that the cost of the
// button's base shows beside the plain widget's.
class PlainBoard : public QWidget
{
    Q_OBJECT

public:
    enum class Lanes { Widgets, Buttons };
    explicit PlainBoard(const Form1 &layout, Lanes lanes = Lanes::Widgets);

    int laneCount() const { return int(lanes_.size()); }
    // The lane's widget; its area in the window; its key as typed.
    QWidget *lane(int index) const;
    QRect laneArea(int index) const;
    char laneKey(int index) const { return keys_.at(std::size_t(index)); }
    // Lights the lane now (update()), as its timer would; false if it was lit.
    bool light(int index);
    bool isLit(int index) const;

    // Keys that found their lane red.
    int hits() const { return hits_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::vector<PlainLane *> lanes_;
    std::vector<char> keys_;
    int hits_ = 0;
};
