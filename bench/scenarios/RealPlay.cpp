// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "scenarios/RealPlay.h"

#include "clients/x11/XConnection.h"
#include "clients/x11/XPlayer.h"
#include "floors/PlainBoard.h"
#include "floors/RelightingFloor.h"
#include "measure/CpuContention.h"
#include "measure/KeyParts.h"
#include "measure/Milliseconds.h"
#include "measure/MonotonicClock.h"
#include "measure/PlayTrace.h"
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
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>

namespace {

// Plays three windows in alternating rounds through the X server and compares how soon the change
// made by a key shows up there. measure() opens the connections, sets up the windows, has
// prepareGame() start the game and calls playRound() for each window in each round. Afterwards
// timedKeys() pairs the keys the player sent with those the trace saw, and timeLightings() pairs
// lighting ticks with the red the player saw. The latter subtracts a trace time from a player
// time, so both must come from the same clock.
constexpr qint64 MinKeyGapNs = 40'000'000;   // a fast player's pace
constexpr qint64 KeyTimeoutNs = 500'000'000; // a key that changed nothing
constexpr quint32 RedRgb = 0xFF0000;         // the lit lanes, as the server holds them

// measure() picks these by index, so the order is fixed and a new key belongs at the end. Without
// an X connection the whole list is reported as unmeasurable.
const char *const Figures[] = {"play_key_to_server_median_ms",
                               "play_key_to_server_p99_ms",
                               "play_key_to_server_ratio_floor_median",
                               "play_key_to_server_ratio_floor_p99",
                               "play_tick_to_server_median_ms",
                               "play_tick_to_server_p99_ms",
                               "play_key_to_server_plain_board_median_ms",
                               "play_key_to_server_ratio_plain_board_median"};

std::optional<double> measured(const Samples &samples, double percentile)
{
    // Samples::percentile() gives 0 for an empty set, which would pass for a perfect time and meet
    // the goal; an empty optional says that nothing was measured.
    if (samples.isEmpty())
        return std::nullopt;
    return samples.percentile(percentile);
}

std::optional<double> ratio(const Samples &game, const Samples &floor, double percentile)
{
    // A floor of 0 would make the quotient infinite or NaN. Medians of 1.2 ms for the game and 1.0
    // ms for the floor give a ratio of 1.2.
    if (game.isEmpty() || floor.isEmpty() || floor.percentile(percentile) <= 0)
        return std::nullopt;
    return game.percentile(percentile) / floor.percentile(percentile);
}

QString describe(const Samples &samples)
{
    if (samples.isEmpty())
        return QStringLiteral("none");
    return QStringLiteral("median %1, p95 %2, p99 %3, max %4 (%5)")
        .arg(milliseconds(samples.median()), milliseconds(samples.percentile(95)),
             milliseconds(samples.percentile(99)), milliseconds(samples.max()))
        .arg(samples.count());
}

} // namespace

void RealPlay::measure(Report &report)
{
    QString why;
    // Four connections are needed: this one clicks and looks up keycodes, the other three go to
    // one player each.
    std::unique_ptr<XConnection> clicker = XConnection::open(&why);
    std::array<std::unique_ptr<XConnection>, 3> eyes;
    bool opened = bool(clicker);
    for (auto &connection : eyes) {
        // After a failure no further connection is tried, so `why` is not overwritten by a later
        // attempt.
        if (opened)
            opened = bool(connection = XConnection::open(&why));
    }
    if (!opened) {
        for (const char *key : Figures)
            report.addUnmeasurable(QString::fromLatin1(key));
        report.addNote(QStringLiteral("real play not measured: %1").arg(why));
        return;
    }

    // Three windows, each with a player of its own: the game, the minimal
    // window and the plain board, side by side.
    Form1 &form = game_.form;
    RelightingFloor floor;
    PlainBoard plain(form);
    // Both helper windows go to the right of the game's frame, the plain board at the top and the
    // minimal window 40 pixels below the board's height, so that none is placed over another.
    const int right = form.frameGeometry().right() + 40;
    plain.move(right, 0);
    const QSize laneSize = form.Command1->size();
    floor.setGeometry(right, plain.height() + 40, laneSize.width(), laneSize.height());
    floor.show();
    plain.show();

    // Each player takes over its connection. The Played objects point at the windows and are
    // declared after `floor` and `plain`, so they are destroyed before them.
    Played game{std::make_unique<XPlayer>(std::move(eyes[0])), &form};
    Played minimal{std::make_unique<XPlayer>(std::move(eyes[1])), &floor};
    Played board{std::make_unique<XPlayer>(std::move(eyes[2])), &plain};
    if (!prepareGame(game, *clicker, report))
        return;
    minimal.lanes = {{floor.rect(), clicker->keycodeFor('w')}};
    // windowHandle() is null until a widget has a native window, so show() has to come before
    // this.
    minimal.trace.watchKeys(floor.windowHandle(), [&floor] { return floor.hits(); });
    minimal.trace.watchFrames(&floor);
    for (int i = 0; i < plain.laneCount(); ++i)
        board.lanes.push_back({plain.laneArea(i), clicker->keycodeFor(plain.laneKey(i))});
    board.trace.watchKeys(plain.windowHandle(), [&plain] { return plain.hits(); });
    board.trace.watchFrames(&plain);

    // The windows are played in turn, a share of the keys each round, so that
    // what the machine does meanwhile falls on all three alike. The game's
    // lanes tick all the while, as its own work beside every window.
    const int keys = game_.options.playKeys;
    // 240 keys make 8 rounds of 30, while 20 keys make a single round.
    const int rounds = std::clamp(keys / 30, 1, 8);
    const CpuContention before = CpuContention::read();
    const StallMonitor stalls;
    for (int round = 1; round <= rounds; ++round) {
        // The target is a running total, so the integer division loses no key: 100 keys in 3
        // rounds give 33, 66 and 100.
        const int upTo = keys * round / rounds;
        for (Played *played : {&game, &minimal, &board})
            playRound(*played, upTo, report);
    }
    const CpuContention after = CpuContention::read();
    // The lanes are stopped before the results are read, so that no further lighting adds to the
    // trace.
    setLanesTicking(false);
    game_.endedDuring(report, QStringLiteral("real play"));
    floor.hide();
    plain.hide();
    form.activateWindow();

    Samples tickToServer;
    const Samples onGame = timedKeys(game, QStringLiteral("game"), report);
    const Samples onFloor = timedKeys(minimal, QStringLiteral("minimal window"), report);
    const Samples onPlain = timedKeys(board, QStringLiteral("plain board"), report);
    timeLightings(game, tickToServer, report);

    // The order of the rows differs from that of the array: indexes 6 and 7 are added before 4 and
    // 5, which keeps the key figures together.
    report.addFigure(QString::fromLatin1(Figures[0]),
                     QStringLiteral("real play: key to pixels in the server, median"),
                     measured(onGame, 50), QStringLiteral("ms"), std::nullopt, 3);
    report.addFigure(QString::fromLatin1(Figures[1]),
                     QStringLiteral("real play: key to pixels in the server, p99"),
                     measured(onGame, 99), QStringLiteral("ms"), 2.0, 3);
    report.addFigure(QString::fromLatin1(Figures[2]),
                     QStringLiteral("real play: key to server / minimal window, median"),
                     ratio(onGame, onFloor, 50), QString(), 1.15, 3);
    report.addFigure(QString::fromLatin1(Figures[3]),
                     QStringLiteral("real play: key to server / minimal window, p99"),
                     ratio(onGame, onFloor, 99), QString(), 1.5, 3);
    report.addFigure(QString::fromLatin1(Figures[6]),
                     QStringLiteral("real play: key to server on the plain board, median"),
                     measured(onPlain, 50), QStringLiteral("ms"), std::nullopt, 3);
    report.addFigure(QString::fromLatin1(Figures[7]),
                     QStringLiteral("real play: key to server / plain board, median"),
                     ratio(onGame, onPlain, 50), QString(), 1.05, 3);
    report.addFigure(QString::fromLatin1(Figures[4]),
                     QStringLiteral("real play: lighting tick to red in the server, median"),
                     measured(tickToServer, 50), QStringLiteral("ms"), 0.5, 3);
    report.addFigure(QString::fromLatin1(Figures[5]),
                     QStringLiteral("real play: lighting tick to red in the server, p99"),
                     measured(tickToServer, 99), QStringLiteral("ms"), 2.0, 3);

    report.addDetail(QStringLiteral("real play, game: key to server"), describe(onGame));
    report.addDetail(QStringLiteral("real play, minimal window: key to server"), describe(onFloor));
    report.addDetail(QStringLiteral("real play, plain board: key to server"), describe(onPlain));
    report.addDetail(QStringLiteral("real play, game: tick to server"), describe(tickToServer));
    report.addDetail(
        QStringLiteral("during real play (%1 rounds of the three windows)").arg(rounds),
        CpuContention::describe(before, after));
    report.addDetail(QStringLiteral("machine stalls during real play"), stalls.describe());
}

bool RealPlay::prepareGame(Played &game, XConnection &x, Report &report)
{
    Form1 &form = game_.form;
    for (const Lane &row : LaneTable) {
        CommandButton *button = form.*row.button;
        // The area is mapped to the form's coordinates, since a button's own position is relative
        // to its parent. Lanes are added in table order, which timeLightings() relies on when it
        // turns a lane number into an index.
        game.lanes.push_back({QRect(button->mapTo(&form, QPoint(0, 0)), button->size()),
                              x.keycodeFor(char(row.lowerCode))});
        // The trace needs the object that receives the timer event, which is the QTimer inside the
        // lane's Timer, not the Timer itself.
        const auto clocks = (form.*row.timer)->findChildren<QTimer *>();
        for (QTimer *clock : clocks)
            game.trace.watchTicks(clock, row.number,
                                  [button] { return button->BackColor() == LitColor; });
    }
    // The score is read from the label's text; a caption that is no number counts as 0.
    game.trace.watchKeys(form.windowHandle(), [&form] { return form.Label1->Caption().toInt(); });
    game.trace.watchFrames(&form);
    game.trace.watchPaints(&form);
    const auto children = form.findChildren<QWidget *>();
    for (QWidget *child : children)
        game.trace.watchPaints(child);

    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form, 5000))
        report.addNote(QStringLiteral("real play: the window did not become active"));
    // A real click on "Via", through the X server, as the player would.
    const QPoint via = form.Command7->mapToGlobal(form.Command7->rect().center());
    // The click comes back as an ordinary event, so the wait below has to keep the event loop
    // running; Timer1 ticking is the sign that it arrived. On failure the caller returns before a
    // round is played.
    x.click(via.x(), via.y());
    if (!QTest::qWaitFor([&form] { return form.Timer1->isTicking(); }, 5000)) {
        report.addNote(QStringLiteral("real play: the click on \"Via\" started no timer"));
        return false;
    }
    return true;
}

void RealPlay::setLanesTicking(bool ticking)
{
    for (const Lane &row : LaneTable)
        (game_.form.*row.timer)->setEnabled(ticking);
}

void RealPlay::playRound(Played &played, int upTo, Report &report)
{
    played.window->activateWindow();
    if (!QTest::qWaitForWindowActive(played.window, 5000))
        report.addNote(QStringLiteral("real play: %1 did not become active")
                           .arg(played.window->windowTitle()));
    // upTo is the total since the first round, so keys that a round left unsent are added to the
    // next: with 25 sent, a target of 60 asks for 35. The wait below grows with that number, here
    // to 35 * 2000 + 10000 = 80000.
    const int keys = upTo - int(played.player->keys().size());
    const qint64 started = monotonicNs();
    played.player->start(played.window->winId(), played.lanes, RedRgb, upTo, MinKeyGapNs,
                         KeyTimeoutNs);
    // Six lanes light about four times a second between them.
    if (!played.player->waitUntilDone(keys * 2000 + 10000))
        report.addNote(QStringLiteral("real play: the player on %1 did not finish a round")
                           .arg(played.window->windowTitle()));
    played.player->stop();
    // The span is kept for an unfinished round too; timeLightings() uses it to tell ticks during
    // this window's turn from the others.
    played.rounds.emplace_back(started, monotonicNs());
}

Samples RealPlay::timedKeys(const Played &played, const QString &what, Report &report)
{
    // Keys reach the window in the order they were sent.
    Samples samples;
    int missed = 0;
    int unseen = 0;
    const auto &sent = played.player->keys();
    const auto &handled = played.trace.keys();
    // Pairing is by position and stops at the shorter list; a difference in length is left to the
    // note below. A key is timed only if it was scored and its damage was seen: sent at 10.0 ms
    // and damaged at 10.8 ms, it adds 0.8.
    for (std::size_t k = 0; k < sent.size() && k < handled.size(); ++k) {
        if (!handled[k].scored)
            ++missed;
        else if (!sent[k].damaged)
            ++unseen;
        else
            samples.add(nsToMs(*sent[k].damaged - sent[k].sent));
    }
    if (missed + unseen > 0 || sent.size() != handled.size())
        report.addNote(QStringLiteral("real play, %1: %2 keys sent, %3 reached the window; %4 "
                                      "were pressed on red and not scored as hits (the lane "
                                      "went out first); %5 scored with no damage seen")
                           .arg(what)
                           .arg(sent.size())
                           .arg(handled.size())
                           .arg(missed)
                           .arg(unseen));
    // The last argument is the 95th percentile, but at least 1 ms: 0.6 becomes 1.0 and 3.2 stays
    // 3.2.
    if (!samples.isEmpty())
        KeyParts::describe(report, what, *played.player, played.trace,
                           std::max(1.0, samples.percentile(95)));
    return samples;
}

void RealPlay::timeLightings(const Played &game, Samples &tickToServer, Report &report)
{
    // Each lighting tick while the game was played against the first time
    // its lane was seen red after it, in the same round. The lanes tick on
    // while the other windows are played, unseen.
    int unseenLights = 0;
    for (const PlayTrace::Tick &tick : game.trace.ticks()) {
        const auto round = std::find_if(game.rounds.begin(), game.rounds.end(), [&](auto &span) {
            return tick.start >= span.first && tick.start < span.second;
        });
        if (!tick.lit || round == game.rounds.end())
            continue;
        std::optional<qint64> seen;
        // The player counts lanes from 0, the trace from 1. The list is not assumed to be sorted,
        // so the earliest match is kept: a tick at 100.0 ms with red seen at 100.4 and 900.0 gives
        // 0.4 ms, counted from the start of the tick and so with the game's handler included.
        for (const XPlayer::Lighting &lighting : game.player->lightings()) {
            if (lighting.lane == tick.lane - 1 && lighting.seen > tick.start
                && lighting.seen <= round->second && (!seen || lighting.seen < *seen))
                seen = lighting.seen;
        }
        if (seen)
            tickToServer.add(nsToMs(*seen - tick.start));
        else
            ++unseenLights;
    }
    if (unseenLights > 0)
        report.addNote(QStringLiteral("real play: %1 lighting ticks whose red the player did not "
                                      "see (the round ended first)")
                           .arg(unseenLights));
}
