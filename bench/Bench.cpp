/*
 * Measures the game's real window and collects the figures in one Report, printed to standard
 * output at the end. Start-up is timed first, in separate processes. Only if the window then
 * paints do the idle, key and tick phases run, one after another on the same form, so each starts
 * from the state the last one left. The latency phases share one pattern: take a paint count and a
 * time stamp, cause the event, then wait for the count to rise. A figure without samples is passed
 * on as an empty optional rather than as a number.
 */
#include "Bench.h"

#include "CpuContention.h"
#include "FloorWindow.h"
#include "MachineInfo.h"
#include "MonotonicClock.h"
#include "PaintWatcher.h"
#include "ReferenceTicks.h"
#include "Report.h"
#include "Samples.h"
#include "StallMonitor.h"
#include "StartupProbe.h"
#include "TickMeter.h"
#include "WakeupCounter.h"
#include "XServerProbe.h"

#include "board/CommandButton.h"
#include "board/Label.h"
#include "board/Timer.h"
#include "board/Toolkit.h"
#include "play/Constants.h"
#include "play/LaneTable.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

// Longest wait in milliseconds for one repaint or one damage report before the code moves on.
constexpr int PaintTimeoutMs = 2000;

// Takes its values by copy because sorting reorders them, and the callers use the same vector
// again. An even count averages the middle two: 1, 2, 3, 10 gives 2.5. An empty vector gives 0, so
// callers check for emptiness where 0 would mislead.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0)
        return 0;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString milliseconds(double value)
{
    return QString::number(value, 'f', 3) + QStringLiteral(" ms");
}

} // namespace

Bench::Bench(Toolkit &toolkit, const BenchOptions &options)
    : toolkit_(toolkit), options_(options), form_(toolkit)
{
    // Nobody is there to close a verdict box, so the handler counts the verdict and returns at
    // once. The count reaches the report at the end of run.
    toolkit_.setMessageBox([this](const QString &, int, const QString &) {
        ++verdicts_;
        return 0;
    });
    // A run-time error would end the game: note it instead of leaving the process.
    toolkit_.setEnding([](int) {});
}

int Bench::run()
{
    // The start-up runs come before openWindow, so this process has not yet opened its own game
    // window while the others are timed.
    Report report(MachineInfo::read());
    measureStartup(report);
    if (openWindow()) {
        if (!windowActive_)
            report.addNote(QStringLiteral("the window did not become active"));
        // The order matters: idle must be measured before the "Via" click in measureTicks starts
        // the timers, and the key phases light the lanes by hand while those timers are still off.
        measureIdle(report);
        measureKeys(report);
        measureServerKeys(report);
        measureTicks(report);
    } else {
        report.addNote(QStringLiteral("the window painted no first frame; nothing measured on it"));
    }
    if (verdicts_ > 0)
        report.addDetail(QStringLiteral("verdicts answered (not OK)"), QString::number(verdicts_));
    report.print(stdout);
    // The exit code depends only on unmeasured figures; a figure with a poor value still gives 0.
    return report.hasUnmeasured() ? 1 : 0;
}

bool Bench::openWindow()
{
    // The watcher is attached before the form loads, so the first paint cannot slip by. Its count
    // starts at 0, and the wait below asks for more than 0 paints.
    PaintWatcher watcher;
    watcher.watch(&form_, QEvent::Paint);
    // As Toolkit::run starts the program: Load, then open.
    form_.load();
    form_.open();
    if (!watcher.waitFor(&form_, QEvent::Paint, 0, 30000))
        return false;
    form_.activateWindow();
    // A window that paints but does not become active within 5 seconds is still measured; run only
    // adds a note, because openWindow returns true either way.
    windowActive_ = QTest::qWaitForWindowActive(&form_, 5000);
    return true;
}

void Bench::measureStartup(Report &report)
{
    const QString program = QCoreApplication::applicationFilePath();
    // The game, the reference (a window that draws text in the board's two
    // fonts) and the floor of any Qt window (an empty one).
    const QStringList kinds{QStringLiteral("game"), QStringLiteral("empty"),
                            QStringLiteral("text")};
    // Both arrays are indexed by the position in kinds: 0 is the game, 1 the empty window, 2 the
    // text window. Reordering kinds would silently change what the ratios below compare.
    std::vector<double> startup[3];
    std::vector<double> peak[3];
    QStringList failures;
    const CpuContention before = CpuContention::read();
    // One run of each first to warm the caches, left out; then the kinds take turns.
    for (int run = -1; run < options_.probeRuns; ++run) {
        // Taking the kinds in turn spreads a slow spell of the machine over all three instead of
        // loading it onto one.
        for (int kind = 0; kind < int(kinds.size()); ++kind) {
            QString failure;
            const auto figures = StartupProbe::measure(program, kinds[kind], &failure);
            // This check stands before the warm-up check, so a failed warm-up run is noted too. A
            // failure costs only its own sample; with 5 probe runs, a kind that fails once keeps
            // at least 4.
            if (!figures) {
                failures.append(failure);
                continue;
            }
            if (run < 0)
                continue;
            // Both vectors grow together, so a kind with start-up samples also has memory samples,
            // and checking one for emptiness covers the other.
            startup[kind].push_back(figures->startupMs);
            peak[kind].push_back(double(figures->peakKib));
        }
    }
    const CpuContention after = CpuContention::read();
    for (const QString &failure : failures)
        report.addNote(failure);

    // The game against the window that draws text in the same fonts; the
    // empty window, which loads no text stack, is shown beside it.
    const auto ratio = [&](std::vector<double> *figures, int kind) -> std::optional<double> {
        // An empty list has the median 0, which would give a false ratio or a division by zero, so
        // the result stays empty instead. With medians of 220 ms for the game and 200 ms for the
        // other window the ratio is 1.1.
        if (figures[0].empty() || figures[kind].empty())
            return std::nullopt;
        return median(figures[0]) / median(figures[kind]);
    };
    report.addFigure(QStringLiteral("startup_ratio_text"),
                     QStringLiteral("start-up time / text window"), ratio(startup, 2), QString(),
                     1.05, 3);
    report.addFigure(QStringLiteral("rss_ratio_text"), QStringLiteral("peak memory / text window"),
                     ratio(peak, 2), QString(), 1.03, 3);

    for (int kind = 0; kind < int(kinds.size()); ++kind) {
        if (startup[kind].empty())
            continue;
        report.addDetail(
            QStringLiteral("%1 window, median of %2").arg(kinds[kind]).arg(startup[kind].size()),
            QStringLiteral("first frame %1, VmHWM %2 KiB")
                .arg(milliseconds(median(startup[kind])))
                .arg(median(peak[kind]), 0, 'f', 0));
    }
    if (const auto startupEmpty = ratio(startup, 1))
        report.addDetail(QStringLiteral("game / empty window"),
                         QStringLiteral("start-up %1, peak memory %2")
                             .arg(*startupEmpty, 0, 'f', 3)
                             .arg(ratio(peak, 1).value_or(0), 0, 'f', 3));
    report.addDetail(QStringLiteral("load during the start-up runs"),
                     QStringLiteral("%1 -> %2")
                         .arg(before.loadAverage, 0, 'f', 2)
                         .arg(after.loadAverage, 0, 'f', 2));
}

void Bench::measureIdle(Report &report)
{
    // The wait is ended by a timer of our own, whose one event is not counted.
    QEventLoop loop;
    // Declared after the loop it quits, and single-shot, so it ends the wait once and adds no
    // repeated events of its own.
    QTimer stopper;
    stopper.setSingleShot(true);
    QObject::connect(&stopper, &QTimer::timeout, &loop, &QEventLoop::quit);
    WakeupCounter counter;
    // Counting starts before the stopper is armed and ends before the report is written, so the
    // window measured is the whole wait and nothing after it.
    counter.start(&stopper);
    stopper.start(options_.idleMs);
    loop.exec();
    counter.stop();

    report.addFigure(QStringLiteral("idle_wakeups"),
                     QStringLiteral("clock events, %1 s before \"Via\"")
                         .arg(options_.idleMs / 1000.0, 0, 'g', 3),
                     counter.timerEvents(), QString(), 0, 0);
    report.addDetail(QStringLiteral("clock events counted"),
                     QStringLiteral("timer events and socket-notifier activations"));
    report.addDetail(QStringLiteral("event loop wake-ups while idle"),
                     QStringLiteral("%1, of which the wait itself makes 2 (its start and its end)")
                         .arg(counter.loopWakeups()));
    // Breaks the total down by receiver, so that an unexpected count can be traced to the object
    // that got the events.
    for (auto it = counter.receivers().cbegin(); it != counter.receivers().cend(); ++it)
        report.addDetail(QStringLiteral("  clock events to"),
                         QStringLiteral("%1: %2").arg(it.key()).arg(it.value()));
}

void Bench::measureKeys(Report &report)
{
    PaintWatcher watcher;
    // Buttons are watched for their own paints and the form for UpdateRequest, the event in which
    // Qt repaints a top-level window and flushes it to the screen.
    for (const Lane &lane : LaneTable)
        watcher.watch(form_.*lane.button, QEvent::Paint);
    watcher.watch(&form_, QEvent::UpdateRequest);
    QWindow *window = form_.windowHandle();

    Samples keyToPaint;
    Samples keyToFrame;
    int unlit = 0;
    int unpainted = 0;
    int unscored = 0;
    const CpuContention before = CpuContention::read();
    // Its thread runs from here to the end of the function, so describe below covers the whole
    // loop of presses.
    const StallMonitor stalls;
    for (int hit = 0; hit < options_.hits && !toolkit_.hasEnded(); ++hit) {
        // Hits go round the lanes in table order, so after LaneCount hits the first lane comes up
        // again.
        const Lane &lane = LaneTable.at(std::size_t(hit % LaneCount));
        CommandButton *button = form_.*lane.button;

        // Light the lane as its timer would: ten ticks, the first of which
        // restarts the count after the last press; then let the red face
        // reach the screen.
        int paints = watcher.finished(button, QEvent::Paint);
        for (int tick = 0; tick < LightTick; ++tick)
            emit(form_.*lane.timer)->tick();
        // Without a lit lane the press could not score, so the round is dropped before any key is
        // sent and adds no sample.
        if (button->BackColor() != LitColor) {
            ++unlit;
            continue;
        }
        // Waits out the red repaint so that it is not taken for the answer to the key. If the
        // count was 4, this waits for 5; the count is then read again, and the press has to bring
        // a sixth paint.
        watcher.waitFor(button, QEvent::Paint, paints, PaintTimeoutMs);

        const QString hitsBefore = form_.Label1->Caption();
        const char key = char(lane.lowerCode);
        paints = watcher.finished(button, QEvent::Paint);
        const int frames = watcher.finished(&form_, QEvent::UpdateRequest);
        // Stamped after both counts are read and directly before the key goes out. A repaint that
        // finishes inside keyPress still counts, since the counts are older than the press.
        const qint64 sent = monotonicNs();
        QTest::keyPress(window, key);
        if (watcher.waitFor(button, QEvent::Paint, paints, PaintTimeoutMs)) {
            keyToPaint.add(nsToMs(watcher.lastFinishedAt(button, QEvent::Paint) - sent));
            // There is no separate wait for the frame. It is sampled only if an UpdateRequest has
            // also finished by now, so keyToFrame can hold fewer samples than keyToPaint and
            // reports its own count.
            if (watcher.finished(&form_, QEvent::UpdateRequest) > frames)
                keyToFrame.add(
                    nsToMs(watcher.lastFinishedAt(&form_, QEvent::UpdateRequest) - sent));
        } else {
            ++unpainted;
        }
        // A scored hit shows in two ways: the button is back to its idle colour and the caption of
        // Label1 has changed. If either is missing, the press counts as unscored, even when its
        // paint was timed.
        if (button->BackColor() != IdleColor || form_.Label1->Caption() == hitsBefore)
            ++unscored;
        QTest::keyRelease(window, key);
    }
    const CpuContention after = CpuContention::read();
    gameEnded(report, QStringLiteral("the key presses"));

    // With no samples the figures are passed on empty, so a run without a single timed press
    // cannot look like one with zero latency.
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

void Bench::measureServerKeys(Report &report)
{
    QString why;
    const std::unique_ptr<XServerProbe> probe = XServerProbe::open(&why);
    // Without a probe the three figures are still entered by key as unmeasurable, with the reason
    // as a note. These keys must match the ones used for the figures further down.
    if (!probe) {
        for (const char *key :
             {"key_to_server_median_ms", "key_to_server_p99_ms", "key_to_server_ratio_floor"})
            report.addUnmeasurable(QString::fromLatin1(key));
        report.addNote(QStringLiteral("key to server not measured: %1").arg(why));
        return;
    }
    const CpuContention before = CpuContention::read();
    const StallMonitor stalls;
    // The game is measured first because the floor run moves the activation to another window and
    // gives it back only when it is done.
    const Samples game = serverKeysOnGame(*probe, report);
    const Samples floor = serverKeysOnFloor(*probe, report);
    const CpuContention after = CpuContention::read();
    gameEnded(report, QStringLiteral("the key presses through the server"));

    // The median and p99 need only game samples, but the ratio needs both windows. Medians of 2.4
    // ms for the game and 2.0 ms for the minimal window give 1.2.
    const bool measured = game.count() > 0;
    report.addFigure(QStringLiteral("key_to_server_median_ms"),
                     QStringLiteral("key to pixels in the server, median"),
                     measured ? std::optional(game.median()) : std::nullopt, QStringLiteral("ms"),
                     0.6, 3);
    report.addFigure(
        QStringLiteral("key_to_server_p99_ms"), QStringLiteral("key to pixels in the server, p99"),
        measured ? std::optional(game.percentile(99)) : std::nullopt, QStringLiteral("ms"), 2, 3);
    report.addFigure(QStringLiteral("key_to_server_ratio_floor"),
                     QStringLiteral("key to server / minimal Qt window"),
                     measured && floor.count() > 0 ? std::optional(game.median() / floor.median())
                                                   : std::nullopt,
                     QString(), 1.1, 3);
    if (floor.count() > 0)
        report.addDetail(QStringLiteral("minimal window, key to server"),
                         QStringLiteral("median %1, p99 %2 (%3 presses)")
                             .arg(milliseconds(floor.median()), milliseconds(floor.percentile(99)))
                             .arg(floor.count()));
    report.addDetail(QStringLiteral("during the key presses through the server"),
                     CpuContention::describe(before, after));
    report.addDetail(QStringLiteral("machine stalls then"), stalls.describe());
}

// Returns the damage time on the clock shared by sent and the paint stamps, or nothing once
// waitForDamage has no more to report. The caller must read paintsBefore before it causes the
// repaint.
std::optional<qint64> Bench::damageAfterPaint(XServerProbe &probe, quintptr window,
                                              const QRect &area, const PaintWatcher &watcher,
                                              const QWidget *painted, int paintsBefore, qint64 sent)
{
    // The first damage in the area that the server reports after the widget
    // has painted again: earlier reports belong to earlier frames.
    qint64 after = sent;
    while (const auto at = probe.waitForDamage(window, area, after, PaintTimeoutMs)) {
        // Both conditions are needed: until the count rises, lastFinishedAt still belongs to an
        // older paint. Say the key goes out at 100, damage comes at 105 and the paint ends at 110:
        // 105 is passed over and the search goes on from there, and damage at 112 is returned.
        if (watcher.finished(painted, QEvent::Paint) > paintsBefore
            && *at > watcher.lastFinishedAt(painted, QEvent::Paint))
            return at;
        after = *at;
    }
    return std::nullopt;
}

Samples Bench::serverKeysOnGame(XServerProbe &probe, Report &report)
{
    const quintptr window = form_.winId();
    probe.watch(window);
    PaintWatcher watcher;
    for (const Lane &lane : LaneTable)
        watcher.watch(form_.*lane.button, QEvent::Paint);

    Samples samples;
    int unlit = 0;
    int unseen = 0;
    int unscored = 0;
    for (int hit = 0; hit < options_.hits && !toolkit_.hasEnded(); ++hit) {
        const Lane &lane = LaneTable.at(std::size_t(hit % LaneCount));
        CommandButton *button = form_.*lane.button;
        // The area is in the form's coordinates because damage is watched on the form's window,
        // not on the button.
        const QRect area(button->mapTo(&form_, QPoint(0, 0)), button->size());

        // Light the lane and wait until its red face is in the server.
        const qint64 lighting = monotonicNs();
        int paints = watcher.finished(button, QEvent::Paint);
        for (int tick = 0; tick < LightTick; ++tick)
            emit(form_.*lane.timer)->tick();
        if (button->BackColor() != LitColor) {
            ++unlit;
            continue;
        }
        // Stricter than the wait in measureKeys: if the red face never shows up as damage, the
        // press is skipped, because its late damage could be mistaken for the answer to the key.
        if (!damageAfterPaint(probe, window, area, watcher, button, paints, lighting)) {
            ++unseen;
            continue;
        }

        const QString hitsBefore = form_.Label1->Caption();
        const quint8 keycode = probe.keycodeFor(char(lane.lowerCode));
        paints = watcher.finished(button, QEvent::Paint);
        // The probe supplies the send time itself; it is both the start of the latency and the
        // lower bound for the damage search.
        const qint64 sent = probe.press(keycode);
        const auto at = damageAfterPaint(probe, window, area, watcher, button, paints, sent);
        // Released before the result is looked at, so that a press without damage does not leave
        // the key held down for the next round.
        probe.release(keycode);
        if (at)
            samples.add(nsToMs(*at - sent));
        else
            ++unseen;
        if (button->BackColor() != IdleColor || form_.Label1->Caption() == hitsBefore)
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

Samples Bench::serverKeysOnFloor(XServerProbe &probe, Report &report)
{
    FloorWindow floor;
    const QSize size = form_.Command1->size();
    // The window has the size of one game button, so both runs repaint a similar area. It stands
    // 40 pixels to the right of the form's frame, so it does not cover the form.
    floor.setGeometry(form_.frameGeometry().right() + 40, 0, size.width(), size.height());
    PaintWatcher watcher;
    watcher.watch(&floor, QEvent::Paint);
    floor.show();
    floor.activateWindow();
    // Key presses sent through the server go to the active window, so without activation there is
    // nothing to time. The empty result leaves the ratio to the floor unmeasured.
    if (!QTest::qWaitForWindowActive(&floor, 5000)) {
        report.addNote(QStringLiteral("the minimal window did not become active"));
        return {};
    }
    const quintptr window = floor.winId();
    probe.watch(window);
    const quint8 keycode = probe.keycodeFor('w');

    Samples samples;
    int unseen = 0;
    for (int press = 0; press < options_.hits; ++press) {
        // No lighting step is needed here, so one count before each press is enough.
        const int paints = watcher.finished(&floor, QEvent::Paint);
        const qint64 sent = probe.press(keycode);
        const auto at
            = damageAfterPaint(probe, window, floor.rect(), watcher, &floor, paints, sent);
        probe.release(keycode);
        if (at)
            samples.add(nsToMs(*at - sent));
        else
            ++unseen;
    }
    // Arrived presses and missing damage are checked apart: a press may reach the window without
    // visible damage, or not reach it at all.
    if (unseen > 0 || floor.presses() != options_.hits)
        report.addNote(QStringLiteral("minimal window: %1 of %2 presses arrived, %3 showed no "
                                      "damage")
                           .arg(floor.presses())
                           .arg(options_.hits)
                           .arg(unseen));
    floor.hide();
    // Hands the activation back to the game, which measureTicks clicks next.
    form_.activateWindow();
    return samples;
}

void Bench::measureTicks(Report &report)
{
    TickMeter meter(form_);
    QEventLoop loop;
    // Also stops when the game has ended, since the lanes might then never reach the requested
    // total.
    QObject::connect(&meter, &TickMeter::ticked, &loop, [this, &loop](int total) {
        if (total >= options_.ticks || toolkit_.hasEnded())
            loop.quit();
    });
    // A lane ticks at least every 199 ms; the guard only ends a run whose ticks stopped.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Allows 200 ms per tick, shared among the lanes and then doubled, but at least a minute. With
    // six lanes, 6000 ticks allow 400000 ms, while 600 ticks come to 40000 and are raised to
    // 60000.
    const int guardMs = std::max(60000, options_.ticks * 200 / LaneCount * 2);

    // A real click on "Via", through the window.
    const QPoint via = form_.Command7->mapTo(&form_, form_.Command7->rect().center());
    QTest::mouseClick(form_.windowHandle(), Qt::LeftButton, Qt::NoModifier, via);
    if (!form_.Timer1->isTicking()) {
        report.addNote(QStringLiteral("the click on \"Via\" started no timer"));
    } else {
        // Drops whatever the meter saw before this point, so that the gaps belong to the period
        // covered by the load and stall readings.
        meter.reset();
        guard.start(guardMs);
        const CpuContention before = CpuContention::read();
        const StallMonitor stalls;
        loop.exec();
        report.addDetail(QStringLiteral("during the ticks"),
                         CpuContention::describe(before, CpuContention::read()));
        report.addDetail(QStringLiteral("machine stalls during the ticks"), stalls.describe());
        describeOutsideStalls(report, QStringLiteral("tick |dev| outside stalls, mean / p99"),
                              meter.gaps(), stalls);
    }
    // Stops the lanes whether or not the click worked. From here on the deviations no longer grow,
    // and the game's ticks do not compete with the reference timers below.
    for (const Lane &lane : LaneTable)
        (form_.*lane.timer)->setEnabled(false);
    gameEnded(report, QStringLiteral("the ticks"));

    const LaneGaps &gaps = meter.gaps();
    // A reference into the meter, not a copy, so the meter must outlive its uses, including the
    // one in the lambda that ends the reference run.
    const Samples &deviations = gaps.deviations();
    const bool measured = deviations.count() > 0;
    report.addFigure(
        QStringLiteral("tick_dev_mean_ms"), QStringLiteral("tick |actual - requested|, mean"),
        measured ? std::optional(deviations.mean()) : std::nullopt, QStringLiteral("ms"), 0.1, 3);
    report.addFigure(QStringLiteral("tick_dev_p99_ms"),
                     QStringLiteral("tick |actual - requested|, p99"),
                     measured ? std::optional(deviations.percentile(99)) : std::nullopt,
                     QStringLiteral("ms"), 1, 3);
    report.addDetail(QStringLiteral("tick gaps timed"),
                     QStringLiteral("%1 on %2 lanes, requested %3 ms on average")
                         .arg(deviations.count())
                         .arg(gaps.lanesTicked())
                         .arg(gaps.requested().mean(), 0, 'f', 1));
    report.addDetail(QStringLiteral("tick actual - requested"),
                     QStringLiteral("mean %1, median %2, max |dev| %3")
                         .arg(milliseconds(gaps.lateness().mean()),
                              milliseconds(gaps.lateness().median()),
                              milliseconds(deviations.max())));
    // Happens when the guard or the end of the game stopped the loop early, or when the click
    // started no timer.
    if (deviations.count() < options_.ticks)
        report.addNote(QStringLiteral("only %1 of %2 tick gaps were timed")
                           .arg(deviations.count())
                           .arg(options_.ticks));

    // The same schedule on Qt's precise timers, right after.
    std::optional<double> ratio;
    if (measured) {
        std::array<std::vector<qint32>, 6> schedules;
        // Lanes are numbered from 1 while the array starts at 0.
        for (int lane = 1; lane <= LaneCount; ++lane)
            schedules.at(std::size_t(lane - 1)) = gaps.schedule(lane);
        ReferenceTicks reference(schedules);
        QEventLoop referenceLoop;
        QObject::connect(&reference, &ReferenceTicks::ticked, &referenceLoop, [&](int total) {
            // Ends after as many gaps as the game delivered, so both means rest on similar counts,
            // or earlier if the schedule runs out.
            if (total >= deviations.count() || reference.isDone())
                referenceLoop.quit();
        });
        // The same guard now quits this loop as well. Its older connection still fires, but quits
        // a loop that is no longer running. Starting it again below gives the reference its full
        // time.
        QObject::connect(&guard, &QTimer::timeout, &referenceLoop, &QEventLoop::quit);
        const CpuContention before = CpuContention::read();
        const StallMonitor stalls;
        guard.start(guardMs);
        reference.start();
        referenceLoop.exec();
        reference.stop();
        const Samples &qtimer = reference.gaps().deviations();
        // Guards the division: without reference gaps, or with a mean of exactly 0, the ratio
        // stays empty. Means of 0.05 ms for the game and 0.2 ms for QTimer give 0.25, so below 1
        // the game is the more accurate.
        if (qtimer.count() > 0 && qtimer.mean() > 0)
            ratio = deviations.mean() / qtimer.mean();
        report.addDetail(QStringLiteral("QTimer (precise), same schedule"),
                         QStringLiteral("|dev| mean %1, p99 %2 (%3 gaps)")
                             .arg(milliseconds(qtimer.mean()), milliseconds(qtimer.percentile(99)))
                             .arg(qtimer.count()));
        report.addDetail(QStringLiteral("during the QTimer ticks"),
                         CpuContention::describe(before, CpuContention::read()));
        report.addDetail(QStringLiteral("machine stalls during the QTimer ticks"),
                         stalls.describe());
        describeOutsideStalls(report, QStringLiteral("QTimer |dev| outside stalls, mean / p99"),
                              reference.gaps(), stalls);
    }
    // Stands outside the block above so that the figure appears in the report even when no
    // reference run took place.
    report.addFigure(QStringLiteral("tick_dev_ratio_qtimer"),
                     QStringLiteral("tick |dev| mean / precise QTimer's"), ratio, QString(), 0.4,
                     3);
}

// Shows how much of the deviation remains once gaps touched by stalls are left out, and how many
// gaps that leaves. If none is left, no line is written.
void Bench::describeOutsideStalls(Report &report, const QString &label, const LaneGaps &gaps,
                                  const StallMonitor &stalls)
{
    const Samples clean = gaps.deviationsOutside(stalls.stalls());
    if (clean.count() > 0)
        report.addDetail(label,
                         QStringLiteral("%1 / %2 (%3 of %4 gaps)")
                             .arg(milliseconds(clean.mean()), milliseconds(clean.percentile(99)))
                             .arg(clean.count())
                             .arg(gaps.count()));
}

// Called after a phase's loop, which may have stopped early for this reason; the note then
// explains the missing samples.
bool Bench::gameEnded(Report &report, const QString &phase)
{
    if (!toolkit_.hasEnded())
        return false;
    report.addNote(QStringLiteral("the game ended during %1, status %2")
                       .arg(phase)
                       .arg(toolkit_.exitStatus()));
    return true;
}
