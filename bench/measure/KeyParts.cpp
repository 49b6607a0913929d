// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "measure/KeyParts.h"

#include "clients/x11/XPlayer.h"
#include "measure/Milliseconds.h"
#include "measure/MonotonicClock.h"
#include "measure/PlayTrace.h"
#include "measure/Report.h"
#include "measure/Samples.h"

#include <QMap>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

// How long the spans overlap [from, to].
template <class SpanList> qint64 busyWithin(const SpanList &spans, qint64 from, qint64 to)
{
    qint64 busy = 0;
    for (const auto &span : spans)
        busy += std::max<qint64>(0, std::min(span.end, to) - std::max(span.start, from));
    return busy;
}

} // namespace

void KeyParts::describe(Report &report, const QString &what, const XPlayer &player,
                        const PlayTrace &trace, double threshold)
{
    // Each timed key in parts: from sending to Qt handing the key to the
    // window; the handler up to the repaint of the button; that repaint (the
    // frame Qt paints and flushes at once, with every widget still waiting to
    // be painted); from the end of the flush to the damage. For the slow
    // ones also what the GUI thread was busy with while the key waited, and
    // which other widgets were painted in the key's frame.
    struct Parts
    {
        Samples toWindow, toRepaint, repaint, toDamage, waitTicks, waitFrames, nextFrame;
    };
    Parts all;
    Parts slow;
    // Widget painted: how often, and how long in all (ms).
    QMap<QString, std::pair<int, double>> paintedWithSlow;
    QMap<QString, std::pair<int, double>> paintedWithAll;
    int withoutRepaint = 0;
    // Each key's parts, for a closer look: RIFLESSI_BENCH_KEY_LOG names a file
    // that gets one line per key (what, total, to window, to repaint, repaint,
    // to damage, next frame; ms).
    const QByteArray keyLogPath = qgetenv("RIFLESSI_BENCH_KEY_LOG");
    std::FILE *keyLog = keyLogPath.isEmpty() ? nullptr : std::fopen(keyLogPath.constData(), "a");
    const auto &sent = player.keys();
    const auto &handled = trace.keys();
    for (std::size_t k = 0; k < sent.size() && k < handled.size(); ++k) {
        if (!handled[k].scored || !sent[k].damaged)
            continue;
        const PlayTrace::Key &key = handled[k];
        // The game repaints the button inside the handler; the minimal window
        // paints in the next frame.
        const auto frame
            = std::find_if(trace.frames().cbegin(), trace.frames().cend(),
                           [&key](const PlayTrace::Span &f) { return f.start >= key.start; });
        if (frame == trace.frames().cend()) {
            ++withoutRepaint;
            continue;
        }
        const bool isSlow = nsToMs(*sent[k].damaged - sent[k].sent) >= threshold;
        // The frame after the handler (the counter, the flag and what lies
        // behind them), when it began before the key's pixels were seen.
        const auto after
            = std::find_if(frame + 1, trace.frames().cend(),
                           [&key](const PlayTrace::Span &f) { return f.start >= key.end; });
        const PlayTrace::Span *next
            = after != trace.frames().cend() && after->start < *sent[k].damaged ? &*after : nullptr;
        if (keyLog)
            std::fprintf(keyLog, "%s,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f\n", qPrintable(what),
                         nsToMs(*sent[k].damaged - sent[k].sent), nsToMs(key.start - sent[k].sent),
                         nsToMs(frame->start - key.start), nsToMs(frame->end - frame->start),
                         nsToMs(*sent[k].damaged - frame->end),
                         next ? nsToMs(next->end - next->start) : 0.0);
        for (Parts *parts : {&all, isSlow ? &slow : nullptr}) {
            if (!parts)
                continue;
            parts->toWindow.add(nsToMs(key.start - sent[k].sent));
            parts->toRepaint.add(nsToMs(frame->start - key.start));
            parts->repaint.add(nsToMs(frame->end - frame->start));
            parts->toDamage.add(nsToMs(*sent[k].damaged - frame->end));
            parts->waitTicks.add(nsToMs(busyWithin(trace.ticks(), sent[k].sent, key.start)));
            parts->waitFrames.add(nsToMs(busyWithin(trace.frames(), sent[k].sent, key.start)));
            parts->nextFrame.add(next ? nsToMs(next->end - next->start) : 0);
        }
        for (const PlayTrace::Paint &paint : trace.paints()) {
            const bool inKey = paint.start >= frame->start && paint.end <= frame->end;
            const bool inNext = next && paint.start >= next->start && paint.end <= next->end;
            if (!inKey && !inNext)
                continue;
            const QString name = (inNext ? QStringLiteral("next frame: ") : QString())
                + (paint.widget->objectName().isEmpty()
                       ? QString::fromLatin1(paint.widget->metaObject()->className())
                       : paint.widget->objectName());
            const double took = nsToMs(paint.end - paint.start);
            for (auto *counts : {&paintedWithAll, isSlow ? &paintedWithSlow : nullptr}) {
                if (!counts)
                    continue;
                ++(*counts)[name].first;
                (*counts)[name].second += took;
            }
        }
    }
    if (keyLog)
        std::fclose(keyLog);
    const auto line = [](const Parts &parts, double (Samples::*summary)() const) {
        return QStringLiteral("to window %1 (GUI thread busy meanwhile: ticks %2, frames %3); "
                              "handler to repaint %4; repaint and flush %5; flush to damage %6, "
                              "of which in a next frame %7")
            .arg(milliseconds((parts.toWindow.*summary)()),
                 milliseconds((parts.waitTicks.*summary)()),
                 milliseconds((parts.waitFrames.*summary)()),
                 milliseconds((parts.toRepaint.*summary)()),
                 milliseconds((parts.repaint.*summary)()),
                 milliseconds((parts.toDamage.*summary)()),
                 milliseconds((parts.nextFrame.*summary)()));
    };
    const auto painted = [](const QMap<QString, std::pair<int, double>> &counts) {
        QStringList names;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            names.append(QStringLiteral("%1 %2x mean %3")
                             .arg(it.key())
                             .arg(it->first)
                             .arg(milliseconds(it->second / it->first)));
        return names.join(QStringLiteral(", "));
    };
    if (all.toWindow.isEmpty())
        return;
    report.addDetail(QStringLiteral("real play, %1: keys in parts, median (%2)")
                         .arg(what)
                         .arg(all.toWindow.count()),
                     line(all, &Samples::median));
    report.addDetail(QStringLiteral("  painted in the keys' frames"), painted(paintedWithAll));
    if (!slow.toWindow.isEmpty()) {
        report.addDetail(QStringLiteral("real play, %1: keys over %2 in parts, mean (%3)")
                             .arg(what, milliseconds(threshold))
                             .arg(slow.toWindow.count()),
                         line(slow, &Samples::mean));
        report.addDetail(QStringLiteral("  painted in their frames"), painted(paintedWithSlow));
    }
    if (withoutRepaint > 0)
        report.addNote(QStringLiteral("real play, %1: %2 scored keys painted no frame")
                           .arg(what)
                           .arg(withoutRepaint));
}
