// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "scenarios/SyntheticKeys.h"

#include "clients/x11/XServerProbe.h"
#include "floors/FloorWindow.h"
#include "floors/PlainBoard.h"
#include "measure/CpuContention.h"
#include "measure/Milliseconds.h"
#include "measure/MonotonicClock.h"
#include "measure/PaintWatcher.h"
#include "measure/Report.h"
#include "measure/Samples.h"
#include "measure/StallMonitor.h"
#include "runner/BenchOptions.h"

#include "board/controls/CommandButton.h"
#include "board/controls/Label.h"
#include "board/controls/Timer.h"
#include "board/form/Toolkit.h"
#include "play/Constants.h"
#include "play/Form1.h"
#include "play/LaneTable.h"

#include <QTest>
#include <QWindow>

namespace {

// Lights a lane, sends its key and times the press until the button's repaint, either inside the
// process or as damage reported by the X server. A timed step reads the count of finished paints
// first, then acts, then waits for the count to move, so an older paint cannot pass for the
// answer. The runs through the server share one probe and take turns on the game, a minimal window
// and two plain boards, with the same two timing helpers. Steps that fail are counted and reported
// as notes, and stay out of the samples.
constexpr int PaintTimeoutMs = 2000;

// Shows a window beside the game and makes it the one that takes the keys.
bool showActive(QWidget &window, const QString &name, Report &report)
{
    window.show();
    window.activateWindow();
    // Keys sent through the server go to the window that has the focus, so a run must not start
    // before this wait of up to 5 seconds succeeds. On false the caller returns empty samples, and
    // the figures built on them are left without a value.
    if (QTest::qWaitForWindowActive(&window, 5000))
        return true;
    report.addNote(QStringLiteral("%1 did not become active").arg(name));
    return false;
}

} // namespace

void SyntheticKeys::measureInProcess(Report &report)
{
    PaintWatcher watcher;
    for (const Lane &lane : LaneTable)
        watcher.watch(game_.form.*lane.button, QEvent::Paint);
    // The form's UpdateRequest is the event in which Qt repaints and flushes the window, so its
    // end marks the frame, while a button's Paint marks that one widget.
    watcher.watch(&game_.form, QEvent::UpdateRequest);
    QWindow *window = game_.form.windowHandle();

    Samples keyToPaint;
    Samples keyToFrame;
    int unlit = 0;
    int unpainted = 0;
    int unscored = 0;
    const CpuContention before = CpuContention::read();
    const StallMonitor stalls;
    // The lanes take turns: with six of them, hits 0 to 5 go to lanes 0 to 5 and hit 6 is back at
    // lane 0. The loop also stops once the game has ended, so fewer hits than asked for may be
    // timed.
    for (int hit = 0; hit < game_.options.hits && !game_.toolkit.hasEnded(); ++hit) {
        const Lane &lane = LaneTable.at(std::size_t(hit % LaneCount));
        CommandButton *button = game_.form.*lane.button;

        // Light the lane, then let the red face reach the screen.
        int paints = watcher.finished(button, QEvent::Paint);
        // An unlit lane gets no key, as there would be no red face to clear; the pass adds to this
        // count alone.
        if (!game_.lightLane(lane)) {
            ++unlit;
            continue;
        }
        // The count passed here dates from before the lighting, so a paint that finishes during
        // lightLane counts as well. The red paint has to be over before the counts are read again,
        // or it would be taken for the key's own.
        watcher.waitFor(button, QEvent::Paint, paints, PaintTimeoutMs);

        // A scored hit changes this caption, so the text from before the key is kept to compare
        // with.
        const QString hitsBefore = game_.form.Label1->Caption();
        const char key = char(lane.lowerCode);
        paints = watcher.finished(button, QEvent::Paint);
        const int frames = watcher.finished(&game_.form, QEvent::UpdateRequest);
        // The clock is read before the key goes in, so the time spent delivering and handling it
        // is part of the figure.
        const qint64 sent = monotonicNs();
        QTest::keyPress(window, key);
        if (watcher.waitFor(button, QEvent::Paint, paints, PaintTimeoutMs)) {
            keyToPaint.add(nsToMs(watcher.lastFinishedAt(button, QEvent::Paint) - sent));
            // Nothing waits for the frame here: it is sampled only if the form's count has already
            // moved, say from 10 to 11. Frames can therefore be fewer than paints, which is why
            // their own count is reported.
            if (watcher.finished(&game_.form, QEvent::UpdateRequest) > frames)
                keyToFrame.add(
                    nsToMs(watcher.lastFinishedAt(&game_.form, QEvent::UpdateRequest) - sent));
        } else {
            ++unpainted;
        }
        // A hit must both return the button to its idle colour and change the caption. This is
        // checked after a paint timeout too, so one press can count as unpainted and as unscored.
        if (button->BackColor() != IdleColor || game_.form.Label1->Caption() == hitsBefore)
            ++unscored;
        // The release comes after the checks and outside the timed span, and it leaves the key up
        // for when this lane's turn comes round again.
        QTest::keyRelease(window, key);
    }
    const CpuContention after = CpuContention::read();
    game_.endedDuring(report, QStringLiteral("the key presses"));

    // Without samples the figures get nullopt, so a run that timed nothing is not shown as a time
    // of 0 ms.
    const bool measured = keyToPaint.count() > 0;
    report.addFigure(QStringLiteral("key_to_paint_median_ms"),
                     QStringLiteral("key to button painted, median"),
                     measured ? std::optional(keyToPaint.median()) : std::nullopt,
                     QStringLiteral("ms"), 0.12, 3);
    report.addFigure(QStringLiteral("key_to_paint_p99_ms"),
                     QStringLiteral("key to button painted, p99"),
                     measured ? std::optional(keyToPaint.percentile(99)) : std::nullopt,
                     QStringLiteral("ms"), 1, 3);
    report.addDetail(
        QStringLiteral("hits timed"),
        QStringLiteral("%1 (max %2)").arg(keyToPaint.count()).arg(milliseconds(keyToPaint.max())));
    if (keyToFrame.count() > 0)
        report.addDetail(
            QStringLiteral("key to frame flushed, median / p99"),
            QStringLiteral("%1 / %2 (%3 frames)")
                .arg(milliseconds(keyToFrame.median()), milliseconds(keyToFrame.percentile(99)))
                .arg(keyToFrame.count()));
    report.addDetail(QStringLiteral("during the key presses"),
                     CpuContention::describe(before, after));
    report.addDetail(QStringLiteral("machine stalls during the key presses"), stalls.describe());
    if (unlit + unpainted + unscored > 0)
        report.addNote(QStringLiteral("key presses: %1 lanes did not light, %2 hits painted "
                                      "nothing, %3 presses were not scored as hits")
                           .arg(unlit)
                           .arg(unpainted)
                           .arg(unscored));
}

void SyntheticKeys::measureThroughServer(Report &report)
{
    QString why;
    const std::unique_ptr<XServerProbe> probe = XServerProbe::open(&why);
    if (!probe) {
        // These four names repeat the keys of the figures added further down; a figure added or
        // renamed there has to be changed here too, or it will be absent when no probe opens.
        for (const char *key : {"key_to_server_median_ms", "key_to_server_p99_ms",
                                "key_to_server_ratio_floor", "key_to_server_ratio_plain_board"})
            report.addUnmeasurable(QString::fromLatin1(key));
        report.addNote(QStringLiteral("key to server not measured: %1").arg(why));
        return;
    }
    const CpuContention before = CpuContention::read();
    const StallMonitor stalls;
    // The runs follow one another, because one window at a time can take the keys. Each hands over
    // its samples, empty if its window did not become active.
    const Samples game = onGame(*probe, report);
    const Samples floor = onFloor(*probe, report);
    const Samples plain = onPlainBoard(*probe, report, PlainBoard::Lanes::Widgets);
    const Samples buttonLanes = onPlainBoard(*probe, report, PlainBoard::Lanes::Buttons);
    const CpuContention after = CpuContention::read();
    game_.endedDuring(report, QStringLiteral("the key presses through the server"));

    const bool measured = game.count() > 0;
    report.addFigure(QStringLiteral("key_to_server_median_ms"),
                     QStringLiteral("key to pixels in the server, median"),
                     measured ? std::optional(game.median()) : std::nullopt, QStringLiteral("ms"),
                     0.6, 3);
    report.addFigure(
        QStringLiteral("key_to_server_p99_ms"), QStringLiteral("key to pixels in the server, p99"),
        measured ? std::optional(game.percentile(99)) : std::nullopt, QStringLiteral("ms"), 2, 3);
    // Both sides need samples before the medians are divided. A game median of 6 ms over a floor
    // of 5 ms gives 1.2.
    report.addFigure(QStringLiteral("key_to_server_ratio_floor"),
                     QStringLiteral("key to server / minimal Qt window"),
                     measured && floor.count() > 0 ? std::optional(game.median() / floor.median())
                                                   : std::nullopt,
                     QString(), 1.1, 3);
    report.addFigure(QStringLiteral("key_to_server_ratio_plain_board"),
                     QStringLiteral("key to server / plain board"),
                     measured && plain.count() > 0 ? std::optional(game.median() / plain.median())
                                                   : std::nullopt,
                     QString(), 1.05, 3);
    if (plain.count() > 0)
        report.addDetail(QStringLiteral("plain board, key to server"),
                         QStringLiteral("median %1, p99 %2 (%3 presses)")
                             .arg(milliseconds(plain.median()), milliseconds(plain.percentile(99)))
                             .arg(plain.count()));
    // This ratio compares the two plain boards with each other, not with the game, so it can
    // appear even when the game gave no samples.
    if (buttonLanes.count() > 0 && plain.count() > 0)
        report.addDetail(
            QStringLiteral("plain board with QPushButton lanes, key to server"),
            QStringLiteral("median %1, p99 %2 (%3 presses), %4 x the QWidget lanes")
                .arg(milliseconds(buttonLanes.median()), milliseconds(buttonLanes.percentile(99)))
                .arg(buttonLanes.count())
                .arg(buttonLanes.median() / plain.median(), 0, 'f', 3));
    if (floor.count() > 0)
        report.addDetail(QStringLiteral("minimal window, key to server"),
                         QStringLiteral("median %1, p99 %2 (%3 presses)")
                             .arg(milliseconds(floor.median()), milliseconds(floor.percentile(99)))
                             .arg(floor.count()));
    report.addDetail(QStringLiteral("during the key presses through the server"),
                     CpuContention::describe(before, after));
    report.addDetail(QStringLiteral("machine stalls then"), stalls.describe());
}

// Here paintsBefore must be read before the action that causes the paint, and the area is in the
// coordinates of the watched window. The damage times, the paint times and the time sent are
// compared directly, so they must come from the same clock.
std::optional<qint64> SyntheticKeys::damageAfterPaint(XServerProbe &probe, quintptr window,
                                                      const QRect &area,
                                                      const PaintWatcher &watcher,
                                                      const QWidget *painted, int paintsBefore,
                                                      qint64 sent)
{
    // The first damage in the area that the server reports after the widget
    // has painted again: earlier reports belong to earlier frames.
    qint64 after = sent;
    // With a key sent at 100, damage at 110, the paint finished at 130 and damage at 135, the
    // first pass rejects 110 and the second returns 135. The timeout is given to each wait afresh,
    // so rejected reports can stretch the total beyond it.
    while (const auto at = probe.waitForDamage(window, area, after, PaintTimeoutMs)) {
        // Both tests are needed: until the count moves, the last finish time belongs to an older
        // paint, and damage later than that would pass wrongly.
        if (watcher.finished(painted, QEvent::Paint) > paintsBefore
            && *at > watcher.lastFinishedAt(painted, QEvent::Paint))
            return at;
        // Moving the start up to the rejected report makes the next wait look past it instead of
        // finding it again.
        after = *at;
    }
    return std::nullopt;
}

std::optional<double> SyntheticKeys::timedPress(XServerProbe &probe, quintptr window,
                                                const QRect &area, const PaintWatcher &watcher,
                                                const QWidget *painted, quint8 keycode)
{
    // From the key sent to the damage of the widget's next paint.
    const int paints = watcher.finished(painted, QEvent::Paint);
    // The probe supplies the time of the press itself, and the paint count has to be read before
    // this call.
    const qint64 sent = probe.press(keycode);
    const auto at = damageAfterPaint(probe, window, area, watcher, painted, paints, sent);
    // The key is released whether or not damage was seen, so a timeout does not leave it held down
    // in the server for the presses that follow.
    probe.release(keycode);
    if (!at)
        return std::nullopt;
    return nsToMs(*at - sent);
}

Samples SyntheticKeys::onGame(XServerProbe &probe, Report &report)
{
    const quintptr window = game_.form.winId();
    probe.watch(window);
    PaintWatcher watcher;
    for (const Lane &lane : LaneTable)
        watcher.watch(game_.form.*lane.button, QEvent::Paint);

    Samples samples;
    int unlit = 0;
    int unseen = 0;
    int unscored = 0;
    for (int hit = 0; hit < game_.options.hits && !game_.toolkit.hasEnded(); ++hit) {
        const Lane &lane = LaneTable.at(std::size_t(hit % LaneCount));
        CommandButton *button = game_.form.*lane.button;
        // The probe watches the form's window, not the button, so the button's rectangle is mapped
        // into the form's coordinates.
        const QRect area(button->mapTo(&game_.form, QPoint(0, 0)), button->size());

        // Light the lane and wait until its red face is in the server.
        const qint64 lighting = monotonicNs();
        const int paints = watcher.finished(button, QEvent::Paint);
        if (!game_.lightLane(lane)) {
            ++unlit;
            continue;
        }
        // If the red face is not seen, no key is sent, since its late damage could be mistaken for
        // the key's. The unseen count thus covers both lightings and presses.
        if (!damageAfterPaint(probe, window, area, watcher, button, paints, lighting)) {
            ++unseen;
            continue;
        }

        const QString hitsBefore = game_.form.Label1->Caption();
        // The helper returns only after the damage or a timeout, so the colour and caption below
        // are read once the press has had time to act.
        if (const auto ms = timedPress(probe, window, area, watcher, button,
                                       probe.keycodeFor(char(lane.lowerCode))))
            samples.add(*ms);
        else
            ++unseen;
        if (button->BackColor() != IdleColor || game_.form.Label1->Caption() == hitsBefore)
            ++unscored;
    }
    if (unlit + unseen + unscored > 0)
        report.addNote(QStringLiteral("key presses through the server: %1 lanes did not light, "
                                      "%2 showed no damage, %3 were not scored as hits")
                           .arg(unlit)
                           .arg(unseen)
                           .arg(unscored));
    return samples;
}

Samples SyntheticKeys::onFloor(XServerProbe &probe, Report &report)
{
    FloorWindow floor;
    // The floor window takes the size of one of the game's buttons, so that both repaint an equal
    // area.
    const QSize size = game_.form.Command1->size();
    // The window stands clear of the game to its right. QRect's right edge is inclusive: a frame
    // at 0 that is 800 wide ends at 799, which puts this window at 839.
    floor.setGeometry(game_.form.frameGeometry().right() + 40, 0, size.width(), size.height());
    PaintWatcher watcher;
    watcher.watch(&floor, QEvent::Paint);
    if (!showActive(floor, QStringLiteral("the minimal window"), report))
        return {};
    const quintptr window = floor.winId();
    probe.watch(window);
    const quint8 keycode = probe.keycodeFor('w');

    Samples samples;
    int unseen = 0;
    for (int press = 0; press < game_.options.hits; ++press) {
        // There is no lighting step: the press alone is expected to repaint the window, and the
        // whole window is the area watched.
        if (const auto ms = timedPress(probe, window, floor.rect(), watcher, &floor, keycode))
            samples.add(*ms);
        else
            ++unseen;
    }
    // Arrival and damage are checked apart: a press can reach the window and still show no damage
    // in time.
    if (unseen > 0 || floor.presses() != game_.options.hits)
        report.addNote(QStringLiteral("minimal window: %1 of %2 presses arrived, %3 showed no "
                                      "damage")
                           .arg(floor.presses())
                           .arg(game_.options.hits)
                           .arg(unseen));
    floor.hide();
    // The game is made active again, so that it can take the keys once this window is gone.
    game_.form.activateWindow();
    return samples;
}

Samples SyntheticKeys::onPlainBoard(XServerProbe &probe, Report &report, PlainBoard::Lanes lanes)
{
    PlainBoard board(game_.form, lanes);
    board.move(game_.form.frameGeometry().right() + 40, 0);
    PaintWatcher watcher;
    // The watches are on the lane widgets, whichever kind the board was built with, so the rest of
    // the method is the same for both variants.
    for (int i = 0; i < board.laneCount(); ++i)
        watcher.watch(board.lane(i), QEvent::Paint);
    if (!showActive(board, QStringLiteral("the plain board"), report))
        return {};
    const quintptr window = board.winId();
    probe.watch(window);

    Samples samples;
    int unseen = 0;
    int unscored = 0;
    for (int hit = 0; hit < game_.options.hits; ++hit) {
        const int i = hit % board.laneCount();
        QWidget *lane = board.lane(i);
        const QRect area = board.laneArea(i);

        // Light the lane, as the game's lane is lit, and wait for its red in the server.
        const qint64 lighting = monotonicNs();
        const int paints = watcher.finished(lane, QEvent::Paint);
        // The wait applies only when light returns true. Otherwise the key is sent straight away,
        // unlike on the game, where an unlit lane is passed over.
        if (board.light(i)
            && !damageAfterPaint(probe, window, area, watcher, lane, paints, lighting)) {
            ++unseen;
            continue;
        }

        // The board keeps its own count of hits, which takes the place of the game's caption in
        // the check after the press.
        const int hitsBefore = board.hits();
        if (const auto ms
            = timedPress(probe, window, area, watcher, lane, probe.keycodeFor(board.laneKey(i))))
            samples.add(*ms);
        else
            ++unseen;
        // A scored press puts the lane out and raises the count; if either is missing, the press
        // counts as unscored, even if its damage was timed.
        if (board.isLit(i) || board.hits() == hitsBefore)
            ++unscored;
    }
    if (unseen + unscored > 0)
        report.addNote(QStringLiteral("plain board%1: %2 presses showed no damage, %3 were not "
                                      "scored as hits")
                           .arg(lanes == PlainBoard::Lanes::Buttons
                                    ? QStringLiteral(" with button lanes")
                                    : QString())
                           .arg(unseen)
                           .arg(unscored));
    // Hiding the board and reactivating the game clears the way for the next run, which may show
    // another board in the same place.
    board.hide();
    game_.form.activateWindow();
    return samples;
}
