// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "scenarios/RealPlay.h"

#include "clients/x11/XConnection.h"
#include "clients/x11/XPlayer.h"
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

#include <QSocketNotifier>
#include <QTest>
#include <QWindow>

#include <algorithm>

namespace {

constexpr qint64 MinKeyGapNs = 40'000'000;   // a fast player's pace
constexpr qint64 KeyTimeoutNs = 500'000'000; // a key that changed nothing
constexpr quint32 RedRgb = 0xFF0000;         // the lit lanes, as the server holds them

const char *const Figures[]
    = {"play_key_to_server_median_ms",          "play_key_to_server_p99_ms",
       "play_key_to_server_ratio_floor_median", "play_key_to_server_ratio_floor_p99",
       "play_tick_to_server_median_ms",         "play_tick_to_server_p99_ms"};

std::optional<double> measured(const Samples &samples, double percentile)
{
    if (samples.isEmpty())
        return std::nullopt;
    return samples.percentile(percentile);
}

std::optional<double> ratio(const Samples &game, const Samples &floor, double percentile)
{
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
    std::unique_ptr<XConnection> clicker = XConnection::open(&why);
    std::unique_ptr<XConnection> eyes = clicker ? XConnection::open(&why) : nullptr;
    if (!eyes) {
        for (const char *key : Figures)
            report.addUnmeasurable(QString::fromLatin1(key));
        report.addNote(QStringLiteral("real play not measured: %1").arg(why));
        return;
    }
    XPlayer player(std::move(eyes));
    PlayTrace trace;
    Samples tickToServer;
    const CpuContention before = CpuContention::read();
    const StallMonitor stalls;
    const Samples game = playGame(player, *clicker, trace, tickToServer, report);
    const CpuContention between = CpuContention::read();
    const Samples floor = playFloor(player, *clicker, report);
    const CpuContention after = CpuContention::read();

    report.addFigure(QString::fromLatin1(Figures[0]),
                     QStringLiteral("real play: key to pixels in the server, median"),
                     measured(game, 50), QStringLiteral("ms"), std::nullopt, 3);
    report.addFigure(QString::fromLatin1(Figures[1]),
                     QStringLiteral("real play: key to pixels in the server, p99"),
                     measured(game, 99), QStringLiteral("ms"), 2.0, 3);
    report.addFigure(QString::fromLatin1(Figures[2]),
                     QStringLiteral("real play: key to server / minimal window, median"),
                     ratio(game, floor, 50), QString(), 1.15, 3);
    report.addFigure(QString::fromLatin1(Figures[3]),
                     QStringLiteral("real play: key to server / minimal window, p99"),
                     ratio(game, floor, 99), QString(), 1.5, 3);
    report.addFigure(QString::fromLatin1(Figures[4]),
                     QStringLiteral("real play: lighting tick to red in the server, median"),
                     measured(tickToServer, 50), QStringLiteral("ms"), 0.5, 3);
    report.addFigure(QString::fromLatin1(Figures[5]),
                     QStringLiteral("real play: lighting tick to red in the server, p99"),
                     measured(tickToServer, 99), QStringLiteral("ms"), 2.0, 3);

    report.addDetail(QStringLiteral("real play, game: key to server"), describe(game));
    report.addDetail(QStringLiteral("real play, minimal window: key to server"), describe(floor));
    report.addDetail(QStringLiteral("real play, game: tick to server"), describe(tickToServer));
    report.addDetail(QStringLiteral("during real play on the game"),
                     CpuContention::describe(before, between));
    report.addDetail(QStringLiteral("during real play on the minimal window"),
                     CpuContention::describe(between, after));
    report.addDetail(QStringLiteral("machine stalls during real play"), stalls.describe());
}

Samples RealPlay::playGame(XPlayer &player, XConnection &x, PlayTrace &trace, Samples &tickToServer,
                           Report &report)
{
    Form1 &form = game_.form;
    std::vector<XPlayer::Lane> lanes;
    for (const Lane &row : LaneTable) {
        CommandButton *button = form.*row.button;
        lanes.push_back({QRect(button->mapTo(&form, QPoint(0, 0)), button->size()),
                         x.keycodeFor(char(row.lowerCode))});
        const auto notifiers = (form.*row.timer)->findChildren<QSocketNotifier *>();
        for (QSocketNotifier *notifier : notifiers)
            trace.watchTicks(notifier, row.number,
                             [button] { return button->BackColor() == LitColor; });
    }
    trace.watchKeys(form.windowHandle(), [&form] { return form.Label1->Caption().toInt(); });
    trace.watchFrames(&form);
    trace.watchPaints(&form);
    const auto children = form.findChildren<QWidget *>();
    for (QWidget *child : children)
        trace.watchPaints(child);

    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form, 5000))
        report.addNote(QStringLiteral("real play: the window did not become active"));
    // A real click on "Via", through the X server, as the player would.
    const QPoint via = form.Command7->mapToGlobal(form.Command7->rect().center());
    x.click(via.x(), via.y());
    if (!QTest::qWaitFor([&form] { return form.Timer1->isTicking(); }, 5000)) {
        report.addNote(QStringLiteral("real play: the click on \"Via\" started no timer"));
        return {};
    }

    const int keys = game_.options.playKeys;
    player.start(form.winId(), lanes, RedRgb, keys, MinKeyGapNs, KeyTimeoutNs);
    // Six lanes light about four times a second between them.
    if (!player.waitUntilDone(keys * 2000 + 10000))
        report.addNote(QStringLiteral("real play: the player on the game did not finish"));
    player.stop();
    for (const Lane &row : LaneTable)
        (form.*row.timer)->setEnabled(false);
    game_.endedDuring(report, QStringLiteral("real play"));

    // Keys reach the window in the order they were sent.
    Samples samples;
    int missed = 0;
    int unseen = 0;
    const auto &sent = player.keys();
    const auto &handled = trace.keys();
    for (std::size_t k = 0; k < sent.size() && k < handled.size(); ++k) {
        if (!handled[k].scored)
            ++missed;
        else if (!sent[k].damaged)
            ++unseen;
        else
            samples.add(nsToMs(*sent[k].damaged - sent[k].sent));
    }
    if (missed + unseen > 0 || sent.size() != handled.size())
        report.addNote(QStringLiteral("real play: %1 keys sent, %2 reached the window; %3 were "
                                      "pressed on red and not scored as hits (the lane timed out "
                                      "first); %4 scored with no damage seen")
                           .arg(sent.size())
                           .arg(handled.size())
                           .arg(missed)
                           .arg(unseen));

    if (!samples.isEmpty())
        KeyParts::describe(report, QStringLiteral("game"), player, trace,
                           std::max(1.0, samples.percentile(95)));

    // Each lighting tick against the first time its lane was seen red after it.
    int unseenLights = 0;
    for (const PlayTrace::Tick &tick : trace.ticks()) {
        if (!tick.lit)
            continue;
        std::optional<qint64> seen;
        for (const XPlayer::Lighting &lighting : player.lightings()) {
            if (lighting.lane == tick.lane - 1 && lighting.seen > tick.start
                && (!seen || lighting.seen < *seen))
                seen = lighting.seen;
        }
        if (seen)
            tickToServer.add(nsToMs(*seen - tick.start));
        else
            ++unseenLights;
    }
    if (unseenLights > 0)
        report.addNote(QStringLiteral("real play: %1 lighting ticks whose red the player did not "
                                      "see (the run ended first)")
                           .arg(unseenLights));
    return samples;
}

Samples RealPlay::playFloor(XPlayer &player, XConnection &x, Report &report)
{
    RelightingFloor floor;
    const QSize size = game_.form.Command1->size();
    floor.setGeometry(game_.form.frameGeometry().right() + 40, 0, size.width(), size.height());
    floor.show();
    floor.activateWindow();
    if (!QTest::qWaitForWindowActive(&floor, 5000)) {
        report.addNote(QStringLiteral("real play: the minimal window did not become active"));
        return {};
    }
    const int keys = game_.options.playKeys;
    PlayTrace trace;
    trace.watchKeys(floor.windowHandle(), [&floor] { return floor.hits(); });
    trace.watchFrames(&floor);
    player.start(floor.winId(), {{floor.rect(), x.keycodeFor('w')}}, RedRgb, keys, MinKeyGapNs,
                 KeyTimeoutNs);
    if (!player.waitUntilDone(keys * 2000 + 10000))
        report.addNote(QStringLiteral("real play: the player on the minimal window did not "
                                      "finish"));
    player.stop();

    Samples samples;
    int unscored = 0;
    const auto &sent = player.keys();
    const auto &handled = trace.keys();
    for (std::size_t k = 0; k < sent.size() && k < handled.size(); ++k) {
        if (handled[k].scored && sent[k].damaged)
            samples.add(nsToMs(*sent[k].damaged - sent[k].sent));
        else
            ++unscored;
    }
    if (!samples.isEmpty())
        KeyParts::describe(report, QStringLiteral("minimal window"), player, trace,
                           std::max(1.0, samples.percentile(95)));
    if (unscored > 0 || sent.size() != handled.size())
        report.addNote(QStringLiteral("real play, minimal window: %1 keys sent, %2 arrived, %3 "
                                      "not timed")
                           .arg(sent.size())
                           .arg(handled.size())
                           .arg(unscored));
    floor.hide();
    game_.form.activateWindow();
    return samples;
}
