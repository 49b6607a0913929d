// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "ModelRun.h"

#include "RealKeys.h"

#include <QTest>

#include <memory>

namespace {

// Plays each event on a real form and on LaneModel, then compares the two. The constructor gives
// both sides the same seed and box answer, apply() sends an event to the window and makes the
// matching model call, and difference() reads the controls back and lists what disagrees. replay()
// chains these steps for a stored event list. difference() has to run after each event, because it
// looks at the newest verdict box only.
QString hex(std::uint32_t value)
{
    return QStringLiteral("0x%1").arg(value, 6, 16, QLatin1Char('0'));
}

} // namespace

// board_ is declared before model_, so its first button already exists when the model asks for the
// starting colour.
ModelRun::ModelRun(const Setup &setup)
    : model_(board_.button(1)->BackColor(), setup.randomSeed, setup.boxAnswer)
{
    // Each side owns a StreamRandom with the same seed, so the intervals match only while both
    // draw equally often and in the same order. It is set before open(), so a draw made while
    // opening would come from it too.
    board_.toolkit.setRandomSource(std::make_unique<StreamRandom>(setup.randomSeed));
    board_.answer = setup.boxAnswer;
    board_.form.open();
}

void ModelRun::apply(const ModelEvent &event)
{
    using Kind = ModelEvent::Kind;
    // The model decides for both sides whether an event is played. A skipped event changes
    // neither, so a shrunk list can lose its Via event and still replay.
    if (model_.ended())
        return;
    switch (event.kind) {
    case Kind::Tick:
        if (!model_.lane(event.lane).enabled)
            return;
        board_.tick(event.lane);
        model_.tick(event.lane);
        break;
    case Kind::RealKey:
        realKey(event.code);
        break;
    case Kind::HandlerKey:
        // This route goes past the focused control, so unlike realKey() it makes the model neither
        // toggle a flag nor start the lanes.
        board_.press(event.code);
        model_.keyPress(event.code);
        break;
    case Kind::MouseToggle:
        QTest::mouseClick(board_.flag(event.lane), Qt::LeftButton, {}, QPoint(8, 8));
        model_.toggleFlag(event.lane);
        break;
    case Kind::ClickToggle:
        board_.flag(event.lane)->click();
        model_.toggleFlag(event.lane);
        break;
    case Kind::MouseVia:
        QTest::mouseClick(board_.form.Command7, Qt::LeftButton);
        model_.via();
        break;
    case Kind::ClickVia:
        board_.form.Command7->click();
        model_.via();
        break;
    case Kind::AnswerOk:
        board_.answer = Toolkit::OkButton;
        // 1 is the answer on which judge() ends the game; both sides have to switch in the same
        // event.
        model_.setBoxAnswer(1);
        break;
    }
}

void ModelRun::realKey(char16_t code)
{
    // Read before the key is sent, because handling it can move the focus, as Tab does, and the
    // steps below need the control that received the key.
    QWidget *target = board_.form.focusWidget();
    if (!target)
        target = &board_.form;
    const Qt::Key key = RealKeys::keyOf(code);
    const bool upper = code >= u'A' && code <= u'Z';
    RealKeys::click(target, key, QString(QChar(code)), upper ? Qt::ShiftModifier : Qt::NoModifier);

    // The window sees the key first; then the focused control handles it in
    // its ordinary way: Space toggles a check box or clicks a push button,
    // and Enter clicks the focused push button.
    if (!QChar::isSurrogate(code))
        model_.keyPress(code);
    if (key == Qt::Key_Space) {
        for (int n = 1; n <= LaneModel::Lanes; ++n) {
            if (target == board_.flag(n))
                model_.toggleFlag(n);
        }
    }
    if ((key == Qt::Key_Space || key == Qt::Key_Return) && target == board_.form.Command7)
        model_.via();
}

QString ModelRun::difference()
{
    QStringList found;
    for (int n = 1; n <= LaneModel::Lanes; ++n) {
        const LaneModel::Lane &expected = model_.lane(n);
        const int tickCount = board_.tickCount(n);
        const std::uint32_t color = board_.button(n)->BackColor();
        const int flag = board_.flag(n)->Value();
        const int interval = board_.timer(n)->Interval();
        const bool enabled = board_.timer(n)->Enabled();
        if (tickCount != expected.tickCount)
            found << QStringLiteral("lane %1 tickCount %2, model %3")
                         .arg(n)
                         .arg(tickCount)
                         .arg(expected.tickCount);
        if (color != expected.color)
            found << QStringLiteral("Command%1 BackColor %2, model %3")
                         .arg(n)
                         .arg(hex(color), hex(expected.color));
        if (flag != expected.flag)
            found
                << QStringLiteral("Check%1 Value %2, model %3").arg(n).arg(flag).arg(expected.flag);
        if (interval != expected.interval)
            found << QStringLiteral("Timer%1 Interval %2, model %3")
                         .arg(n)
                         .arg(interval)
                         .arg(expected.interval);
        if (enabled != expected.enabled)
            found << QStringLiteral("Timer%1 Enabled %2, model %3")
                         .arg(n)
                         .arg(enabled)
                         .arg(expected.enabled);
    }
    // Captions are compared as text, so "07" for 7 would count as a difference too.
    if (board_.hits() != QString::number(model_.hits()))
        found << QStringLiteral("Label1 \"%1\", model %2").arg(board_.hits()).arg(model_.hits());
    if (board_.misses() != QString::number(model_.misses()))
        found
            << QStringLiteral("Label2 \"%1\", model %2").arg(board_.misses()).arg(model_.misses());

    const auto &boxes = model_.boxes();
    // The counts come first, since last() needs a non-empty list. An event adds at most one box to
    // the model, so comparing the newest after every event covers them all.
    if (board_.boxes.size() != boxes.size()) {
        found << QStringLiteral("%1 verdict boxes, model %2")
                     .arg(board_.boxes.size())
                     .arg(boxes.size());
    } else if (!boxes.isEmpty()) {
        const ShownBox &shown = board_.boxes.last();
        const LaneModel::Box &box = boxes.last();
        if (shown.prompt != box.prompt || shown.style != box.style || shown.title != box.title)
            found << QStringLiteral("box \"%1\" %2 \"%3\", model \"%4\" %5 \"%6\"")
                         .arg(shown.prompt)
                         .arg(shown.style)
                         .arg(shown.title)
                         .arg(box.prompt)
                         .arg(box.style)
                         .arg(box.title);
    }
    // Ending on both sides is not enough: the window must also end with status 0. In the text, -1
    // stands for a window that has not ended.
    const bool ended = board_.endedWith.has_value();
    if (ended != model_.ended() || (ended && *board_.endedWith != 0))
        found << QStringLiteral("ended %1 (status %2), model %3")
                     .arg(ended)
                     .arg(board_.endedWith.value_or(-1))
                     .arg(model_.ended());
    return found.join(QStringLiteral("; "));
}

// Stops at the first event that leaves a difference. The state before the first event is not
// checked: a fault there would show at index 0, and an empty list gives no divergence.
std::optional<ModelRun::Divergence> ModelRun::replay(const Setup &setup,
                                                     const QList<ModelEvent> &events)
{
    ModelRun run(setup);
    for (qsizetype i = 0; i < events.size(); ++i) {
        run.apply(events.at(i));
        QString difference = run.difference();
        if (!difference.isEmpty())
            return Divergence{i, difference};
    }
    return std::nullopt;
}
