// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "scenarios/WaylandPlay.h"

#include "clients/wayland/PresentationFeedback.h"
#include "clients/wayland/WaylandKeyboard.h"
#include "clients/x11/XConnection.h"
#include "floors/PlainBoard.h"
#include "floors/RelightingFloor.h"
#include "measure/Milliseconds.h"
#include "measure/MonotonicClock.h"
#include "measure/PaintWatcher.h"
#include "measure/Report.h"
#include "measure/Samples.h"
#include "runner/BenchOptions.h"

#include "board/controls/CommandButton.h"
#include "board/controls/Timer.h"
#include "board/form/Toolkit.h"
#include "board/paint/Colors.h"
#include "play/Form1.h"
#include "play/LaneTable.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Plays like a person on three windows in turn, the game, a one-lane floor and a plain board, and
// counts the refresh periods from each key to the frame that shows it. measure describes each
// window as a Target, and playRound waits for a lane that has been red long enough, presses its
// key and records the first commit with the grey face. While an entry is open, followPaint adds
// the window's later commits to it. Once the answers are collected, framesOf picks the earliest
// commit shown. All of this shares one PaintWatcher, one PresentationFeedback and the list open_,
// so handlers must be connected in the right order.
constexpr int Rounds = 8;
constexpr qint64 SeenNs = 20'000'000;    // red for more than a frame before the player moves
constexpr qint64 BetweenNs = 40'000'000; // at least this long after the player's last key
// A key that has not turned its lane grey within this time is counted as lost.
constexpr int KeyTimeoutMs = 500;
constexpr int ReadyTimeoutMs = 3000;
// A compositor may discard a commit that a newer one replaces. The newer one still holds the
// change, so following it keeps the key from looking unseen.
constexpr qint64 FollowNs = 150'000'000; // a change's later commits are followed this long

// Used by position: for target i, 2 * i is the median, 2 * i + 1 the p99 and 6 + i the first-frame
// share, and 9 to 11 belong to the ticks. Adding or moving an entry means changing those indices
// too.
const char *const Figures[] = {"wayland_play_key_frames_median",
                               "wayland_play_key_frames_p99",
                               "wayland_play_floor_key_frames_median",
                               "wayland_play_floor_key_frames_p99",
                               "wayland_play_plain_key_frames_median",
                               "wayland_play_plain_key_frames_p99",
                               "wayland_play_key_first_frame_share",
                               "wayland_play_floor_key_first_frame_share",
                               "wayland_play_plain_key_first_frame_share",
                               "wayland_play_tick_frames_median",
                               "wayland_play_tick_frames_p99",
                               "wayland_play_tick_first_frame_share"};

// Only the six lane letters in lower case are known; at() throws for anything else.
quint32 evdevKey(char character)
{
    static const std::map<char, quint32> keys{{'w', KEY_W}, {'s', KEY_S}, {'x', KEY_X},
                                              {'o', KEY_O}, {'k', KEY_K}, {'m', KEY_M}};
    return keys.at(character);
}

wl_surface *surfaceOf(QWidget *widget)
{
    return static_cast<wl_surface *>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow(
            "surface", widget->windowHandle()));
}

// Runs the event loop until `done` holds, woken by every finished paint and
// at `wakeAt()` (ns, monotonic; 0: only by paints), or until timeoutMs.
bool runUntil(PaintWatcher &watcher, const std::function<bool()> &done,
              const std::function<qint64()> &wakeAt, int timeoutMs)
{
    const qint64 deadline = monotonicNs() + qint64(timeoutMs) * 1000000;
    QEventLoop loop;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Queued, so the loop is left only after the paint and its direct handlers are done, and
    // `done` then sees the state they have set.
    const auto connection = QObject::connect(&watcher, &PaintWatcher::eventFinished, &loop,
                                             &QEventLoop::quit, Qt::QueuedConnection);
    bool result = false;
    // The condition is tested before the deadline, so a change that arrives with the last wake-up
    // still counts. `done` runs once per wake-up and may have side effects: playRound's stores the
    // chosen lane.
    while (!(result = done())) {
        const qint64 now = monotonicNs();
        if (now >= deadline)
            break;
        qint64 until = deadline;
        if (const qint64 at = wakeAt(); at > 0)
            until = std::min(until, at);
        // Rounded up to whole milliseconds, so the timer does not fire just short of the moment
        // and spin: 2,300,000 ns become 3 ms and 1 ns becomes 1 ms. A moment already past gives 0,
        // which fires at once.
        wake.start(int(std::max<qint64>(0, (until - now + 999999) / 1000000)));
        loop.exec();
        wake.stop();
    }
    QObject::disconnect(connection);
    return result;
}

// The two lists grow together, one value per change shown; a change that was never shown only
// raises `unseen`.
struct Frames
{
    std::vector<double> periods; // (presented - sent) / refresh
    std::vector<double> ms;
    int unseen = 0;
};

// Needs the answers collected first, as a commit still unanswered is passed over like a discarded
// one.
Frames framesOf(const PresentationFeedback &presentation,
                const std::vector<WaylandPlay::Sent> &sent)
{
    Frames frames;
    for (const auto &[at, indices] : sent) {
        // The first commit shown that holds the change.
        std::optional<PresentationFeedback::Result> first;
        for (std::size_t index : indices) {
            const auto &result = presentation.results().at(index);
            // Takes the earliest by presentation time, whatever the order of the indices. Answers
            // without a refresh period are skipped because they cannot be counted in frames.
            if (result && result->presented && result->refreshNs > 0
                && (!first || result->at < first->at))
                first = *result;
        }
        if (!first) {
            ++frames.unseen;
            continue;
        }
        frames.ms.push_back(nsToMs(first->at - at));
        // With the first commit discarded and the second shown 28 ms after the key at a refresh of
        // 16.667 ms, this gives 1.68 periods, so the key missed its first frame.
        frames.periods.push_back(double(first->at - at) / double(first->refreshNs));
    }
    return frames;
}

std::optional<double> percentile(const std::vector<double> &values, double p)
{
    if (values.empty())
        return std::nullopt;
    Samples samples;
    for (double value : values)
        samples.add(value);
    return samples.percentile(p);
}

// The share presented on the first frame to begin after the key or tick.
std::optional<double> firstFrameShare(const Frames &frames)
{
    // The share is of the changes shown, without the unseen ones: 45 within one period out of 60
    // shown give 0.75, however many more were lost.
    if (frames.periods.empty())
        return std::nullopt;
    const auto first = std::count_if(frames.periods.cbegin(), frames.periods.cend(),
                                     [](double p) { return p <= 1.0; });
    return double(first) / double(frames.periods.size());
}

// How many were presented on the first, second, … frame after the key.
QString histogram(const Frames &frames)
{
    std::map<int, int> counts;
    // Rounded up to a frame number, so 0.4 periods are frame 1 and 1.2 are frame 2. The lower
    // bound keeps a time of zero in frame 1.
    for (double p : frames.periods)
        ++counts[std::max(1, int(std::ceil(p)))];
    QStringList parts;
    for (const auto &[frame, count] : counts)
        parts << QStringLiteral("frame %1: %2").arg(frame).arg(count);
    Samples ms;
    for (double value : frames.ms)
        ms.add(value);
    return QStringLiteral("%1 (%2 unseen); ms median %3, p99 %4")
        .arg(parts.join(QStringLiteral(", ")))
        .arg(frames.unseen)
        .arg(ms.isEmpty() ? QStringLiteral("-") : milliseconds(ms.median()),
             ms.isEmpty() ? QStringLiteral("-") : milliseconds(ms.percentile(99)));
}

} // namespace

void WaylandPlay::measure(Report &report)
{
    QString why;
    std::unique_ptr<PresentationFeedback> presentation = PresentationFeedback::open(&why);
    std::unique_ptr<WaylandKeyboard> keyboard;
    std::unique_ptr<XConnection> outer;
    QString keysFrom;
    if (presentation) {
        // Kept apart from `why`, which openDisplay may overwrite. If both ways of sending keys
        // fail, the note gives the virtual keyboard's reason.
        QString noKeyboard;
        keyboard = WaylandKeyboard::open(&noKeyboard);
        if (keyboard) {
            keysFrom = QStringLiteral("a virtual keyboard");
            // These callbacks refer to the local connections, so they may only be called while
            // measure is running.
            press_ = [&keyboard](char c) { return keyboard->press(evdevKey(c)); };
            release_ = [&keyboard](char c) { keyboard->release(evdevKey(c)); };
        } else if (!qEnvironmentVariableIsEmpty("DISPLAY")
                   && (outer = XConnection::openDisplay(&why))) {
            keysFrom = QStringLiteral("XTEST on the X server the compositor reads");
            press_ = [&outer](char c) { return outer->press(outer->keycodeFor(c)); };
            release_ = [&outer](char c) { outer->release(outer->keycodeFor(c)); };
        } else {
            why = noKeyboard;
        }
    }
    // An empty press_ stands for both failures, no presentation feedback and no way to send keys.
    if (!press_) {
        for (const char *key : Figures)
            report.addUnmeasurable(QString::fromLatin1(key));
        report.addNote(QStringLiteral("real play on Wayland not measured: %1").arg(why));
        return;
    }

    Form1 &form = game_.form;
    Target game{&form, {}, {}, {}};
    for (const Lane &lane : LaneTable) {
        game.lanes.push_back(form.*lane.button);
        game.keys.push_back(char(lane.lowerCode));
    }
    // Reads the button's colour and not its paint, so a lane can be lit here before its red face
    // is drawn. playRound therefore tracks the paints as well.
    game.isLit = [&form](int i) {
        return (form.*LaneTable.at(std::size_t(i)).button)->BackColor() == LitColor;
    };
    RelightingFloor floorWindow;
    floorWindow.resize(form.Command1->size());
    // A single lane on the window itself, so the lane index is ignored.
    const Target floor{
        &floorWindow, {&floorWindow}, {'w'}, [&floorWindow](int) { return floorWindow.isLit(); }};
    PlainBoard plainBoard(form);
    Target plain{&plainBoard, {}, {}, [&plainBoard](int i) { return plainBoard.isLit(i); }};
    // Lanes and keys are filled side by side, because playRound uses one index for both. Every
    // lane starts lit, which gives the first round something to press.
    for (int i = 0; i < plainBoard.laneCount(); ++i) {
        plain.lanes.push_back(plainBoard.lane(i));
        plain.keys.push_back(plainBoard.laneKey(i));
        plainBoard.light(i);
    }

    // Lighting ticks, stamped after the handler; the next paint of a lane
    // that turned red asks for the presentation of its frame.
    std::vector<qint64> lightedAt(LaneTable.size(), 0);
    // The state at the lane's previous tick. Only a tick that finds the lane newly lit is timed,
    // so a lane that stays red through several ticks counts once.
    std::vector<bool> wasLit(LaneTable.size(), false);
    std::vector<QMetaObject::Connection> connections;
    for (std::size_t i = 0; i < LaneTable.size(); ++i) {
        connections.push_back(QObject::connect(
            form.*LaneTable[i].timer, &Timer::tick, &form,
            [&, i] {
                const bool lit = game.isLit(int(i));
                // Timed only while the game is on the screen: a lane lit
                // while it is hidden is shown when it is shown again.
                if (lit && !wasLit[i] && form.isVisible())
                    lightedAt[i] = presentation->now();
                else if (!form.isVisible())
                    lightedAt[i] = 0;
                wasLit[i] = lit;
            },
            Qt::DirectConnection));
    }
    // One watcher for every paint of the three windows (a second one on the
    // same widget would never see its paints).
    PaintWatcher watcher;
    // playRound connects its own handlers to this same watcher, through the member.
    watcher_ = &watcher;
    for (QWidget *window : {static_cast<QWidget *>(&form), static_cast<QWidget *>(&floorWindow),
                            static_cast<QWidget *>(&plainBoard)}) {
        watcher.watch(window, QEvent::Paint);
        // The lanes are children of their windows, and followPaint needs the paints of any widget
        // in the window, not just those of the lanes.
        for (QWidget *child : window->findChildren<QWidget *>())
            watcher.watch(child, QEvent::Paint);
    }
    connections.push_back(QObject::connect(
        &watcher, &PaintWatcher::eventFinished, &watcher,
        [&](const QObject *object, int) {
            // Must come before the lightings are added. A new entry already requests feedback for
            // this paint, and following it afterwards would add a second request for the same
            // commit.
            followPaint(*presentation, object);
            for (std::size_t i = 0; i < game.lanes.size(); ++i) {
                if (object == game.lanes[i] && lightedAt[i] != 0 && game.isLit(int(i))
                    && form.isVisible()) {
                    lightings_.push_back(
                        Sent{lightedAt[i], {presentation->request(surfaceOf(&form))}});
                    // Refers to the entry by list and position, not by its address, since the list
                    // may move its elements as it grows.
                    open_.push_back(
                        Open{&lightings_, lightings_.size() - 1, &form, monotonicNs() + FollowNs});
                    // Cleared so that later paints of the same red face do not count as another
                    // lighting.
                    lightedAt[i] = 0;
                }
            }
        },
        Qt::DirectConnection));

    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowExposed(&form, 5000))
        report.addNote(QStringLiteral("real play on Wayland: a window was not exposed"));
    form.Command7->click();
    // The lanes light only while the game's timers run, so without them there would be nothing to
    // play or to time.
    if (!QTest::qWaitFor([&form] { return form.Timer1->isTicking(); }, 5000)) {
        report.addNote(QStringLiteral("real play on Wayland: \"Via\" started no timer"));
        for (const char *key : Figures)
            report.addUnmeasurable(QString::fromLatin1(key));
        return;
    }

    // 100 keys over 8 rounds give 12 per round, thus 96 per window; fewer than 8 still give one
    // per round.
    const int perRound = std::max(1, game_.options.playKeys / Rounds);
    Played onGame, onFloor, onPlain;
    const std::pair<const Target *, Played *> order[]
        = {{&game, &onGame}, {&floor, &onFloor}, {&plain, &onPlain}};
    // The windows take turns within each round, so a slow change in the machine's load falls on
    // all three and not just on the last one measured.
    for (int round = 0; round < Rounds && !game_.toolkit.hasEnded(); ++round) {
        for (const auto &[target, played] : order) {
            // Only the window being played stays visible, so the keys cannot land on another one.
            // The game's timers go on while it is hidden, which is why lightings are timed only
            // when it is visible.
            for (const auto &[other, unused] : order)
                if (other != target)
                    other->window->hide();
            target->window->show();
            target->window->activateWindow();
            if (!QTest::qWaitForWindowExposed(target->window, 5000))
                report.addNote(QStringLiteral("real play on Wayland: a window was not exposed"));
            QTest::qWait(150);
            playRound(*target, *presentation, *played, perRound);
        }
    }
    // Disconnected before the answers are awaited, so that paints during the wait add no further
    // requests.
    for (const auto &connection : connections)
        QObject::disconnect(connection);
    presentation->collect(3000);
    game_.endedDuring(report, QStringLiteral("real play on Wayland"));

    const Frames gameFrames = framesOf(*presentation, onGame.keys);
    const Frames floorFrames = framesOf(*presentation, onFloor.keys);
    const Frames plainFrames = framesOf(*presentation, onPlain.keys);
    const Frames tickFrames = framesOf(*presentation, lightings_);
    const std::pair<const Frames *, const char *> rows[]
        = {{&gameFrames, "game"}, {&floorFrames, "floor"}, {&plainFrames, "plain board"}};
    // For the floor, i is 1: its median and p99 are figures 2 and 3, and its share is figure 7.
    for (std::size_t i = 0; i < 3; ++i) {
        const Frames &frames = *rows[i].first;
        const QString who = QString::fromLatin1(rows[i].second);
        report.addFigure(QString::fromLatin1(Figures[2 * i]),
                         QStringLiteral("Wayland play, %1: key to presented, median").arg(who),
                         percentile(frames.periods, 50), QStringLiteral("frames"), std::nullopt, 2);
        report.addFigure(QString::fromLatin1(Figures[2 * i + 1]),
                         QStringLiteral("Wayland play, %1: key to presented, p99").arg(who),
                         percentile(frames.periods, 99), QStringLiteral("frames"), std::nullopt, 2);
        report.addFigure(QString::fromLatin1(Figures[6 + i]),
                         QStringLiteral("Wayland play, %1: keys shown on the first frame").arg(who),
                         firstFrameShare(frames), QString(), std::nullopt, 3);
        report.addDetail(QStringLiteral("Wayland play, %1, keys by frame").arg(who),
                         histogram(frames));
    }
    report.addFigure(QString::fromLatin1(Figures[9]),
                     QStringLiteral("Wayland play: lighting tick to presented red, median"),
                     percentile(tickFrames.periods, 50), QStringLiteral("frames"), std::nullopt, 2);
    report.addFigure(QString::fromLatin1(Figures[10]),
                     QStringLiteral("Wayland play: lighting tick to presented red, p99"),
                     percentile(tickFrames.periods, 99), QStringLiteral("frames"), std::nullopt, 2);
    report.addFigure(QString::fromLatin1(Figures[11]),
                     QStringLiteral("Wayland play: lightings shown on the first frame"),
                     firstFrameShare(tickFrames), QString(), std::nullopt, 3);
    report.addDetail(QStringLiteral("Wayland play, lightings by frame"), histogram(tickFrames));
    const auto &results = presentation->results();
    const auto presented = std::count_if(results.cbegin(), results.cend(),
                                         [](const auto &r) { return r && r->presented; });
    const auto shown = std::find_if(results.cbegin(), results.cend(),
                                    [](const auto &r) { return r && r->presented; });
    // Requests include the commits followed after a change, so these totals are usually larger
    // than the number of keys played.
    report.addDetail(
        QStringLiteral("Wayland play, the compositor's answers"),
        QStringLiteral("%1 presented, %2 discarded or unanswered; keys from %3; refresh %4; "
                       "keys not seen grey (game / floor / plain board) %5 / %6 / %7")
            .arg(presented)
            .arg(qint64(results.size()) - presented)
            .arg(keysFrom,
                 shown != results.cend() ? milliseconds(nsToMs((*shown)->refreshNs))
                                         : QStringLiteral("-"))
            .arg(onGame.lost)
            .arg(onFloor.lost)
            .arg(onPlain.lost));
}

void WaylandPlay::playRound(const Target &target, PresentationFeedback &presentation,
                            Played &played, int keys)
{
    PaintWatcher &watcher = *watcher_;
    const std::size_t count = target.lanes.size();
    // Zero means the lane is not red, or not yet painted red. The wait for a reaction runs from
    // the paint, not from the lighting, because a player can react only to what is drawn.
    std::vector<qint64> redSince(count, 0); // ns, monotonic: first painted red
    // Clears lanes that went out without a paint so far, so that a stale time cannot make one look
    // ready.
    const auto note = [&] {
        const qint64 now = monotonicNs();
        for (std::size_t i = 0; i < count; ++i) {
            if (!target.isLit(int(i)))
                redSince[i] = 0;
        }
        return now;
    };
    // The first red paint sets the time and repaints leave it alone; otherwise a lane repainted
    // often would never become old enough. A paint in grey resets it.
    const auto mark = QObject::connect(
        &watcher, &PaintWatcher::eventFinished, &watcher,
        [&](const QObject *object, int) {
            for (std::size_t i = 0; i < count; ++i)
                if (object == target.lanes[i])
                    redSince[i]
                        = target.isLit(int(i)) ? (redSince[i] ? redSince[i] : monotonicNs()) : 0;
        },
        Qt::DirectConnection);
    // A lane red now, whose red face was painted before the round: seen.
    for (std::size_t i = 0; i < count; ++i)
        redSince[i] = target.isLit(int(i)) ? monotonicNs() - SeenNs : 0;

    // Zero lies so far back on the clock that the first key of a round does not wait for
    // BetweenNs.
    qint64 lastKey = 0;
    for (int k = 0; k < keys && !game_.toolkit.hasEnded(); ++k) {
        std::size_t chosen = count;
        const auto ready = [&] {
            const qint64 now = note();
            if (now < lastKey + BetweenNs)
                return false;
            for (std::size_t i = 0; i < count; ++i) {
                // If several lanes are ready, the one with the lowest index is taken, not the one
                // that has been red longest.
                if (redSince[i] && now >= redSince[i] + SeenNs) {
                    chosen = i;
                    return true;
                }
            }
            return false;
        };
        // The same rule as `ready`, turned into a time: red since 100 ms and last key at 85 ms
        // wake the loop at max(120, 125) = 125 ms. With no lane red it returns 0, and only a paint
        // or the timeout ends the wait.
        const auto wakeAt = [&] {
            qint64 at = 0;
            for (std::size_t i = 0; i < count; ++i)
                if (redSince[i] && (at == 0 || redSince[i] + SeenNs < at))
                    at = redSince[i] + SeenNs;
            return at ? std::max(at, lastKey + BetweenNs) : 0;
        };
        // No lane became ready in time. The turn is used up without a key, so it counts neither as
        // played nor as lost.
        if (!runUntil(watcher, ready, wakeAt, ReadyTimeoutMs))
            continue;
        QWidget *lane = target.lanes[chosen];
        const char key = target.keys[chosen];
        // Asked for when the lane has painted itself grey, before Qt commits.
        std::optional<std::size_t> index;
        // Taken before the press, so that the cost of sending the key is part of the time.
        const qint64 sent = presentation.now();
        // Connected after the handler in measure, and direct slots run in the order of their
        // connection. followPaint has thus finished with this paint before the new entry is
        // opened, and the commit is not recorded twice.
        const auto armed = QObject::connect(
            &watcher, &PaintWatcher::eventFinished, &watcher,
            [&](const QObject *object, int) {
                // Paints while the lane is still red do not show the key's effect and are passed
                // over.
                if (object == lane && !index && !target.isLit(int(chosen))) {
                    index = presentation.request(surfaceOf(target.window));
                    played.keys.push_back(Sent{sent, {*index}});
                    open_.push_back(Open{&played.keys, played.keys.size() - 1, target.window,
                                         monotonicNs() + FollowNs});
                }
            },
            Qt::DirectConnection);
        press_(key);
        lastKey = monotonicNs();
        // Wakes on paints alone, as the index can only be set by one.
        const bool greyed = runUntil(
            watcher, [&] { return index.has_value(); }, [] { return qint64(0); }, KeyTimeoutMs);
        // `index` and `sent` belong to this turn, so the handler must be gone before the next one
        // starts.
        QObject::disconnect(armed);
        release_(key);
        // A lost key has no entry in `played.keys`, so it is missing from the unseen count and is
        // reported on its own.
        if (!greyed)
            ++played.lost;
    }
    QObject::disconnect(mark);
}

void WaylandPlay::followPaint(PresentationFeedback &presentation, const QObject *painted)
{
    const auto *widget = qobject_cast<const QWidget *>(painted);
    if (!widget)
        return;
    const qint64 now = monotonicNs();
    // Expired entries are dropped first, so they get no further commits and the list stays short.
    std::erase_if(open_, [now](const Open &open) { return now > open.until; });
    QWidget *window = widget->window();
    std::optional<std::size_t> index;
    for (const Open &open : open_) {
        if (open.window != window)
            continue;
        // One request serves all open entries of the window, since they share the same commit. An
        // entry that began with commit 12 may end as 12, 13 and 15, and framesOf then takes the
        // earliest of them that was shown. With no open entry for this window nothing is
        // requested.
        if (!index)
            index = presentation.request(surfaceOf(window));
        open.list->at(open.entry).indices.push_back(*index);
    }
}
