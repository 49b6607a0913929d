// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "scenarios/StartupScenario.h"

#include "floors/StartupProbe.h"
#include "measure/CpuContention.h"
#include "measure/Milliseconds.h"
#include "measure/Report.h"
#include "runner/BenchOptions.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0)
        return 0;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

void StartupScenario::measure(Report &report) const
{
    const QString program = QCoreApplication::applicationFilePath();
    // The game, the reference (a window that draws text in the board's two
    // fonts) and the floor of any Qt window (an empty one).
    const QStringList kinds{QStringLiteral("game"), QStringLiteral("empty"),
                            QStringLiteral("text")};
    std::vector<double> startup[3];
    std::vector<double> peak[3];
    QStringList failures;
    const CpuContention before = CpuContention::read();
    // One run of each first to warm the caches, left out; then the kinds take turns.
    for (int run = -1; run < options_.probeRuns; ++run) {
        for (int kind = 0; kind < int(kinds.size()); ++kind) {
            QString failure;
            const auto figures = StartupProbe::measure(program, kinds[kind], &failure);
            if (!figures) {
                failures.append(failure);
                continue;
            }
            if (run < 0)
                continue;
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
