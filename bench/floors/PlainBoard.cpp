// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "floors/PlainBoard.h"

#include "board/controls/CheckBox.h"
#include "board/controls/CommandButton.h"
#include "board/controls/Label.h"
#include "play/Form1.h"
#include "play/LaneTable.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>

// A lane the plain way: a widget that fills itself red or grey.
class PlainLane
{
public:
    virtual ~PlainLane() = default;
    // The board holds its lanes through this interface, as the two kinds share no other base that
    // knows about lighting.
    virtual QWidget *widget() = 0;
    virtual bool isLit() const = 0;
    virtual void setLit(bool lit) = 0;
    // A key on a red lane: grey on the screen before the handler returns.
    virtual bool hit() = 0;
};

namespace {

// The lane on a widget class of Qt's: QWidget, or QPushButton.
template <class Base> class PlainLaneOn : public Base, public PlainLane
{
public:
    explicit PlainLaneOn(QWidget *parent) : Base(parent)
    {
        // paintEvent fills the whole rectangle, so Qt can skip erasing the background before it.
        this->setAttribute(Qt::WA_OpaquePaintEvent);
        relight_.setSingleShot(true);
        QObject::connect(&relight_, &QTimer::timeout, this, [this] { setLit(true); });
    }

    QWidget *widget() override { return this; }
    bool isLit() const override { return lit_; }

    void setLit(bool lit) override
    {
        // A lane lit early through light() drops its pending relight, which would otherwise fire
        // later and cause one more paint.
        relight_.stop();
        lit_ = lit;
        this->update();
    }

    // A grey lane is left alone, its relight timer included, so repeated keys do not put off the
    // next red. On a red one lit_ is cleared before repaint(), because paintEvent picks the colour
    // from it. The upper bound of bounded() is excluded: the delay runs from 100 to 1990 ms.
    bool hit() override
    {
        if (!lit_)
            return false;
        lit_ = false;
        this->repaint();
        // As long as a lane of the game takes to light again after a hit (ten
        // ticks of 10 to 199 ms), so that the player keeps the game's pace.
        relight_.start(10 * QRandomGenerator::global()->bounded(10, 200));
        return true;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(this->rect(), lit_ ? QColor(Qt::red) : QColor(Qt::lightGray));
    }

private:
    QTimer relight_;
    bool lit_ = true;
};

} // namespace

namespace {

// Geometry is relative to the parent, so the copy lands in the game's place only under a parent
// that matches that of the game's control.
template <class Plain> Plain *placed(Plain *plain, const QWidget *game)
{
    plain->setGeometry(game->geometry());
    plain->setFont(game->font());
    return plain;
}

} // namespace

// The layout is only read here and no pointer to it is kept. The controls belong to their Qt
// parents, so lanes_ holds plain pointers that are not deleted by hand.
PlainBoard::PlainBoard(const Form1 &layout, Lanes lanes)
{
    setWindowTitle(QStringLiteral("plain board"));
    resize(layout.size());
    auto *frame = placed(new QGroupBox(layout.Frame1->title(), this), layout.Frame1);
    for (const CheckBox *check :
         {layout.Check1, layout.Check2, layout.Check3, layout.Check4, layout.Check5, layout.Check6})
        placed(new QCheckBox(check->text(), frame), check);
    for (const Label *counter : {layout.Label1, layout.Label2}) {
        auto *label = placed(new QLabel(counter->text(), frame), counter);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    auto *via = placed(new QPushButton(layout.Command7->text(), frame), layout.Command7);
    via->setDefault(true);
    for (const Lane &row : LaneTable) {
        // The two branches have unrelated pointer types; casting the first to PlainLane gives the
        // conditional a common type.
        PlainLane *lane = lanes == Lanes::Buttons
            ? static_cast<PlainLane *>(new PlainLaneOn<QPushButton>(frame))
            : new PlainLaneOn<QWidget>(frame);
        placed(lane->widget(), layout.*row.button);
        // lanes_ and keys_ grow together, so one index names a lane and its key in both.
        lanes_.push_back(lane);
        keys_.push_back(char(row.lowerCode));
    }
    // The check boxes come back in order of creation, so the last is the copy of Check6. It has no
    // use for letter keys and ignores them, which lets them climb through the parents to this
    // window's keyPressEvent.
    frame->findChildren<QCheckBox *>().constLast()->setFocus();
}

QWidget *PlainBoard::lane(int index) const
{
    // A negative index turns into a huge unsigned one, so at() throws for it as for one past the
    // end.
    return lanes_.at(std::size_t(index))->widget();
}

QRect PlainBoard::laneArea(int index) const
{
    const QWidget *plain = lane(index);
    return {plain->mapTo(this, QPoint(0, 0)), plain->size()};
}

bool PlainBoard::light(int index)
{
    PlainLane *plain = lanes_.at(std::size_t(index));
    if (plain->isLit())
        return false;
    // Only a grey lane gets here, so a true result means that a paint has been scheduled.
    plain->setLit(true);
    return true;
}

bool PlainBoard::isLit(int index) const
{
    return lanes_.at(std::size_t(index))->isLit();
}

void PlainBoard::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text().toLower();
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        // The text is compared first, so hit() touches only the lane whose key was typed.
        if (text == QLatin1Char(keys_[i]) && lanes_[i]->hit())
            ++hits_;
    }
}
