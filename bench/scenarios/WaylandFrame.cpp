// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "scenarios/WaylandFrame.h"

#include "clients/wayland/PresentationFeedback.h"
#include "clients/wayland/WaylandKeyboard.h"
#include "floors/FloorWindow.h"
#include "measure/Milliseconds.h"
#include "measure/MonotonicClock.h"
#include "measure/PaintWatcher.h"
#include "measure/Report.h"
#include "measure/Samples.h"
#include "runner/BenchOptions.h"

#include "board/controls/CommandButton.h"
#include "board/controls/Timer.h"
#include "board/form/Toolkit.h"
#include "play/Constants.h"
#include "play/Form1.h"
#include "play/LaneTable.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <cmath>

namespace {

// Times keys from a virtual keyboard to the paint, the frame callback and the presentation of the
// frame that shows their change, on the game and on a minimal window. measure runs onGame and
// onFloor twice each, first with earlier frames settled and then with the key right behind a
// frame. Both send their keys through timeKey, which asks for feedback during the paint and keeps
// only its index. collect then waits for the compositor's answers and turns the indices into
// times. Those indices point into one list of answers that grows over all four runs, so they stay
// valid only with the same PresentationFeedback.
constexpr int PaintTimeoutMs = 2000;
// Long enough for every earlier frame to have been shown and its frame
// callback to have come back, at any refresh rate above 10 Hz.
constexpr int SettleMs = 120;

// Presented frames: on a compositor that presents them.
const char *const PresentFigures[]
    = {"wayland_key_to_present_median_ms", "wayland_floor_key_to_present_median_ms",
       "wayland_key_to_present_ratio_floor", "wayland_key_to_present_extra_frames"};
// Drawn frames (frame callbacks): on any compositor.
const char *const DrawnFigures[]
    = {"wayland_key_to_drawn_median_ms", "wayland_floor_key_to_drawn_median_ms",
       "wayland_after_frame_key_to_drawn_median_ms",
       "wayland_after_frame_floor_key_to_drawn_median_ms"};

// The evdev key of each lane's letter.
quint32 laneKey(int lane)
{
    // In the order of the lane numbers, which start at 1: lane 1 gives KEY_W and lane 6 KEY_M. The
    // index is not checked, so the caller must pass 1 to 6.
    static constexpr quint32 keys[] = {KEY_W, KEY_S, KEY_X, KEY_O, KEY_K, KEY_M};
    return keys[lane - 1];
}

wl_surface *surfaceOf(QWidget *widget)
{
    // The widget must be a top-level one that already has its native window. A plain child widget
    // has no window handle of its own, which is why timeKey passes painted->window().
    return static_cast<wl_surface *>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow(
            "surface", widget->windowHandle()));
}

double median(std::vector<double> values)
{
    Samples samples;
    for (double value : values)
        samples.add(value);
    return samples.median();
}

// Turns "no samples" into nullopt, so that a figure is reported without a value; median itself is
// only called on values that exist.
std::optional<double> medianOf(const std::vector<double> &values)
{
    if (values.empty())
        return std::nullopt;
    return median(values);
}

// The count of keys is the number tried, not the number timed: 57 times out of 60 keys read "57 of
// 60 keys", which keeps losses visible beside the median. An empty list of frames just drops the
// refresh periods from the text.
QString describe(const std::vector<double> &ms, const std::vector<double> &frames, int keys)
{
    if (ms.empty())
        return QStringLiteral("none of %1 keys").arg(keys);
    Samples samples;
    for (double value : ms)
        samples.add(value);
    QString text = QStringLiteral("median %1, p95 %2, max %3 (%4 of %5 keys)")
                       .arg(milliseconds(samples.median()), milliseconds(samples.percentile(95)),
                            milliseconds(samples.max()))
                       .arg(samples.count())
                       .arg(keys);
    if (!frames.empty())
        text += QStringLiteral("; median %1 refresh periods").arg(median(frames), 0, 'f', 2);
    return text;
}

} // namespace

void WaylandFrame::measure(Report &report)
{
    QString why;
    std::unique_ptr<PresentationFeedback> presentation = PresentationFeedback::open(&why);
    // The keyboard is opened only once presentation feedback exists, so `why` keeps the first
    // failure's reason.
    std::unique_ptr<WaylandKeyboard> keyboard
        = presentation ? WaylandKeyboard::open(&why) : nullptr;
    if (presentation && !presentation->isMonotonic())
        why = QStringLiteral("the compositor's presentation clock is not CLOCK_MONOTONIC");
    // A missing PresentationFeedback also leaves the keyboard null, so the first test shields the
    // dereference in the second. The clock matters because key times are subtracted directly from
    // presentation times; with two different clocks the difference would mean nothing.
    if (!keyboard || !presentation->isMonotonic()) {
        for (const char *key : PresentFigures)
            report.addUnmeasurable(QString::fromLatin1(key));
        for (const char *key : DrawnFigures)
            report.addUnmeasurable(QString::fromLatin1(key));
        report.addNote(QStringLiteral("keys to Wayland frames not measured: %1").arg(why));
        return;
    }

    // Each call collects its own answers before it returns, so no run leaves feedback pending for
    // the next.
    const Timing game = onGame(*keyboard, *presentation, false);
    const Timing floor = onFloor(*keyboard, *presentation, false);
    const Timing gameAfterFrame = onGame(*keyboard, *presentation, true);
    const Timing floorAfterFrame = onFloor(*keyboard, *presentation, true);
    game_.endedDuring(report, QStringLiteral("the keys on Wayland"));

    // A headless output shows nothing: its compositor may present no frame
    // at all, and its refresh is a timer of its own, not a screen's. Such
    // times say how the frames line up, not what a player's screen would
    // show; only the count of frames against the minimal window has a goal.
    if (game.ms.empty() || floor.ms.empty()) {
        for (const char *key : PresentFigures)
            report.addUnmeasurable(QString::fromLatin1(key));
        report.addNote(QStringLiteral("the compositor presented none of the keys' frames (it "
                                      "answered \"discarded\" or not at all): no key-to-"
                                      "presentation figure on this output"));
    } else {
        // The refresh period may be unknown even when frames were presented, and then there is no
        // count to compare. Otherwise medians of 1.8 periods on the game and 0.9 on the minimal
        // window give 0.9 extra frames.
        const auto extraFrames = [](const Timing &a, const Timing &b) -> std::optional<double> {
            if (a.frames.empty() || b.frames.empty())
                return std::nullopt;
            return median(a.frames) - median(b.frames);
        };
        // The figures are taken from the arrays by position, so reordering PresentFigures or
        // DrawnFigures would put values under the wrong keys.
        report.addFigure(QString::fromLatin1(PresentFigures[0]),
                         QStringLiteral("Wayland: key to presented frame, median"),
                         medianOf(game.ms), QStringLiteral("ms"), std::nullopt, 3);
        report.addFigure(QString::fromLatin1(PresentFigures[1]),
                         QStringLiteral("Wayland: the same on the minimal window"),
                         medianOf(floor.ms), QStringLiteral("ms"), std::nullopt, 3);
        // Both medians exist here, because the branch above took the case where either list is
        // empty.
        report.addFigure(QString::fromLatin1(PresentFigures[2]),
                         QStringLiteral("Wayland: key to presented frame / minimal window"),
                         median(game.ms) / median(floor.ms), QString(), std::nullopt, 3);
        const auto extraIdle = extraFrames(game, floor);
        const auto extraBusy = extraFrames(gameAfterFrame, floorAfterFrame);
        // The worse of the two situations counts: 0.1 extra frames when idle and 0.9 right after a
        // frame report 0.9. If either is unknown the figure stays without a value, since the known
        // one alone could hide the worse case.
        std::optional<double> extra;
        if (extraIdle && extraBusy)
            extra = std::max(*extraIdle, *extraBusy);
        report.addFigure(QString::fromLatin1(PresentFigures[3]),
                         QStringLiteral("Wayland: frames more than the minimal window"), extra,
                         QString(), 0, 2);
    }
    // Frame callbacks do not depend on presentation, so these figures are reported even when no
    // frame was presented.
    report.addFigure(QString::fromLatin1(DrawnFigures[0]),
                     QStringLiteral("Wayland: key to frame drawn (callback), median"),
                     medianOf(game.drawnMs), QStringLiteral("ms"), std::nullopt, 1);
    report.addFigure(QString::fromLatin1(DrawnFigures[1]),
                     QStringLiteral("Wayland: the same on the minimal window"),
                     medianOf(floor.drawnMs), QStringLiteral("ms"), std::nullopt, 1);
    report.addFigure(QString::fromLatin1(DrawnFigures[2]),
                     QStringLiteral("Wayland: key right after a frame to drawn, median"),
                     medianOf(gameAfterFrame.drawnMs), QStringLiteral("ms"), std::nullopt, 1);
    report.addFigure(QString::fromLatin1(DrawnFigures[3]),
                     QStringLiteral("Wayland: the same on the minimal window"),
                     medianOf(floorAfterFrame.drawnMs), QStringLiteral("ms"), std::nullopt, 1);

    const std::pair<const char *, const Timing *> kinds[]
        = {{"game, earlier frames drawn", &game},
           {"minimal window, earlier frames drawn", &floor},
           {"game, key right after a frame", &gameAfterFrame},
           {"minimal window, key right after a frame", &floorAfterFrame}};
    for (const auto &[label, timing] : kinds) {
        report.addDetail(QStringLiteral("Wayland, %1").arg(QLatin1String(label)),
                         QStringLiteral("painted: %1; drawn: %2; presented: %3")
                             .arg(describe(timing->paintedMs, {}, timing->keys),
                                  describe(timing->drawnMs, {}, timing->keys),
                                  describe(timing->ms, timing->frames, timing->keys)));
    }
    const auto &results = presentation->results();
    // An empty result is an answer that never came. It matches neither true nor false and is
    // counted separately below, so the three numbers add up to all requests of the four runs.
    const auto count = [&results](bool presented) {
        return std::count_if(results.cbegin(), results.cend(),
                             [presented](const auto &r) { return r && r->presented == presented; });
    };
    report.addDetail(QStringLiteral("Wayland presentation answers"),
                     QStringLiteral("%1 presented, %2 discarded, %3 unanswered")
                         .arg(count(true))
                         .arg(count(false))
                         .arg(std::count(results.cbegin(), results.cend(), std::nullopt)));
    // The first presented answer stands for the output's refresh, and with none presented the
    // detail is left out.
    const auto shown = std::find_if(results.cbegin(), results.cend(),
                                    [](const auto &r) { return r && r->presented; });
    if (shown != results.cend())
        report.addDetail(QStringLiteral("Wayland output refresh"),
                         (*shown)->refreshNs > 0 ? milliseconds(nsToMs((*shown)->refreshNs))
                                                 : QStringLiteral("not given by the compositor"));
}

std::optional<WaylandFrame::Key> WaylandFrame::timeKey(WaylandKeyboard &keyboard,
                                                       PresentationFeedback &presentation,
                                                       PaintWatcher &watcher, QWidget *painted,
                                                       quint32 key)
{
    // The feedback is asked for as soon as the widget has painted the key's
    // change, before Qt flushes and commits that frame.
    std::optional<std::size_t> index;
    wl_surface *surface = surfaceOf(painted->window());
    // The direct connection makes the request run inside the watcher's signal; a queued one would
    // run later, when the frame might already be committed and the feedback would belong to the
    // next commit. Only the widget's first paint counts, as `index` is then set.
    const QMetaObject::Connection armed = QObject::connect(
        &watcher, &PaintWatcher::eventFinished, &watcher,
        [&](const QObject *object, int type) {
            if (object == painted && type == QEvent::Paint && !index)
                index = presentation.request(surface);
        },
        Qt::DirectConnection);
    // Read before the key is sent, so that waitFor looks for a paint beyond this count and cannot
    // mistake an earlier one for the key's.
    const int paints = watcher.finished(painted, QEvent::Paint);
    const qint64 sent = keyboard.press(key);
    const bool repainted = watcher.waitFor(painted, QEvent::Paint, paints, PaintTimeoutMs);
    // The handler holds references to locals of this call, so it must be gone before the call
    // returns. The key is released on a timeout too, or it would stay down for the next press.
    QObject::disconnect(armed);
    keyboard.release(key);
    if (!repainted || !index)
        return std::nullopt;
    return Key{sent, watcher.lastFinishedAt(painted, QEvent::Paint), *index};
}

WaylandFrame::Timing WaylandFrame::collect(PresentationFeedback &presentation,
                                           const std::vector<Key> &keys)
{
    // The answers arrive after the commits, so they have to be waited for before results() and
    // drawn() are read. A key still unanswered afterwards is counted as unseen.
    presentation.collect(3000);
    Timing timing;
    timing.keys = int(keys.size());
    for (const auto &[sent, painted, index] : keys) {
        timing.paintedMs.push_back(nsToMs(painted - sent));
        if (const auto &drawn = presentation.drawn().at(index)) {
            // Whole milliseconds of the same clock, its low 32 bits.
            const auto sentMs = quint32(quint64(sent / 1000000));
            // The unsigned subtraction survives the 32-bit wrap: sent at 4294967290 and drawn at 5
            // gives 11 ms. As the send time is cut to whole milliseconds, a result can come out up
            // to 1 ms too long.
            timing.drawnMs.push_back(double(qint32(*drawn - sentMs)));
        }
        const auto &result = presentation.results().at(index);
        // The paint and callback times above are kept even for a discarded frame, so the lists of
        // one Timing may differ in length and must not be paired by index.
        if (!result || !result->presented) {
            ++timing.unseen;
            continue;
        }
        timing.ms.push_back(nsToMs(result->at - sent));
        // A key shown 25 ms after it was sent, at a refresh of 16.667 ms, took 1.5 periods. A
        // refresh of zero means the compositor gave none; the time in ms is then kept without a
        // period count.
        if (result->refreshNs > 0)
            timing.frames.push_back(double(result->at - sent) / double(result->refreshNs));
    }
    return timing;
}

WaylandFrame::Timing WaylandFrame::onGame(WaylandKeyboard &keyboard,
                                          PresentationFeedback &presentation, bool afterFrame)
{
    Form1 &form = game_.form;
    // The compositor gives the keyboard to the window it shows last or
    // raises; Wayland lets no client take it.
    form.activateWindow();
    // An empty Timing makes the figures that depend on this run unmeasurable, instead of letting
    // each key run into its timeout.
    if (!QTest::qWaitForWindowExposed(&form, 5000))
        return {};
    PaintWatcher watcher;
    for (const Lane &lane : LaneTable)
        watcher.watch(form.*lane.button, QEvent::Paint);

    std::vector<Key> keys;
    Timing failed;
    for (int hit = 0; hit < game_.options.frameKeys && !game_.toolkit.hasEnded(); ++hit) {
        // The lanes take turns: with six of them, hit 5 uses the last one and hit 6 the first
        // again.
        const Lane &lane = LaneTable.at(std::size_t(hit % LaneCount));
        CommandButton *button = form.*lane.button;
        // Lit as its timer would light it; its red face is painted and
        // committed in the next frame.
        const int paints = watcher.finished(button, QEvent::Paint);
        // The lane must have been painted red first. Otherwise the key's change might share a
        // paint with the lighting, and the time would not be that of a repaint from red.
        if (!game_.lightLane(lane)
            || !watcher.waitFor(button, QEvent::Paint, paints, PaintTimeoutMs)) {
            ++failed.unseen;
            continue;
        }
        // Waiting here gives the idle case. Without it the key follows straight after the red
        // paint, while that frame may still be awaiting its callback.
        if (!afterFrame)
            QTest::qWait(SettleMs);
        if (const auto key = timeKey(keyboard, presentation, watcher, button, laneKey(lane.number)))
            keys.push_back(*key);
        else
            ++failed.unseen;
        // Lets the key's own frame finish before the next lane is lit, in both cases.
        QTest::qWait(SettleMs);
    }
    Timing timing = collect(presentation, keys);
    // Keys that got no feedback index never reach collect, so they are added here. With 60 tried,
    // 3 failed and 1 of the other 57 discarded, keys is 60 and unseen is 4.
    timing.unseen += failed.unseen;
    timing.keys += failed.unseen;
    return timing;
}

WaylandFrame::Timing WaylandFrame::onFloor(WaylandKeyboard &keyboard,
                                           PresentationFeedback &presentation, bool afterFrame)
{
    FloorWindow floor;
    // Sized like one lane button, so that the minimal window repaints about as many pixels as a
    // lane does.
    floor.resize(game_.form.Command1->size());
    PaintWatcher watcher;
    watcher.watch(&floor, QEvent::Paint);
    floor.show();
    if (!QTest::qWaitForWindowExposed(&floor, 5000))
        return {};
    std::vector<Key> keys;
    Timing failed;
    for (int press = 0; press < game_.options.frameKeys; ++press) {
        // Separates each key from the frames before it, including those of the window's first
        // showing. In the afterFrame case the update below then adds one fresh frame on purpose.
        QTest::qWait(SettleMs);
        if (afterFrame) {
            // A frame of its own first, committed just before the key.
            const int paints = watcher.finished(&floor, QEvent::Paint);
            floor.update();
            if (!watcher.waitFor(&floor, QEvent::Paint, paints, PaintTimeoutMs)) {
                ++failed.unseen;
                continue;
            }
        }
        // The same key each time, since this window has no lanes to choose from.
        if (const auto key = timeKey(keyboard, presentation, watcher, &floor, KEY_W))
            keys.push_back(*key);
        else
            ++failed.unseen;
    }
    Timing timing = collect(presentation, keys);
    timing.unseen += failed.unseen;
    timing.keys += failed.unseen;
    floor.hide();
    return timing;
}
