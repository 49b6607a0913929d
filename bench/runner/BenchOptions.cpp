// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "runner/BenchOptions.h"

namespace {

// Turns the command line into a BenchOptions, going from left to right: flags stand alone, other
// names take the following argument as their value, and readCount() checks the counts. The first
// mistake fills `error` and ends the parsing, so a caller must look at `error` before using the
// rest. readCount() writes its result only on success, which leaves the earlier value in place
// otherwise.
bool readCount(const QString &text, int lowest, int &value)
{
    bool ok = false;
    const int parsed = text.toInt(&ok);
    if (!ok || parsed < lowest)
        return false;
    value = parsed;
    return true;
}

} // namespace

BenchOptions BenchOptions::parse(int argc, char **argv)
{
    BenchOptions options;
    for (int i = 1; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        // Later arguments win: "--quick --ticks 500" times 500 ticks, "--ticks 500 --quick" only
        // 120.
        if (name == QLatin1String("--quick")) {
            options.ticks = 120;
            options.hits = 30;
            options.idleMs = 500;
            options.probeRuns = 1;
            options.playKeys = 20;
            options.frameKeys = 10;
            continue;
        }
        if (name == QLatin1String("--wayland-only")) {
            options.waylandOnly = true;
            continue;
        }
        // From here on a value is needed, so a name in the last place is an error, whether it is
        // known or not.
        if (i + 1 >= argc) {
            options.error = QStringLiteral("unknown option or missing value: %1").arg(name);
            return options;
        }
        const QString value = QString::fromLocal8Bit(argv[++i]);
        bool ok = true;
        if (name == QLatin1String("--ticks"))
            ok = readCount(value, 2, options.ticks);
        else if (name == QLatin1String("--hits"))
            ok = readCount(value, 1, options.hits);
        else if (name == QLatin1String("--idle-ms"))
            ok = readCount(value, 1, options.idleMs);
        else if (name == QLatin1String("--probe-runs"))
            ok = readCount(value, 1, options.probeRuns);
        else if (name == QLatin1String("--play-keys"))
            ok = readCount(value, 1, options.playKeys);
        else if (name == QLatin1String("--frame-keys"))
            ok = readCount(value, 1, options.frameKeys);
        else if (name == QLatin1String("--probe")) {
            options.probe = value;
            ok = value == QLatin1String("game") || value == QLatin1String("empty")
                || value == QLatin1String("text");
        } else if (name == QLatin1String("--since"))
            options.since = value.toLongLong(&ok);
        else
            ok = false;
        // "--hits 0" lies below the lowest count of 1 and ends here as "bad option: --hits 0".
        if (!ok) {
            options.error = QStringLiteral("bad option: %1 %2").arg(name, value);
            return options;
        }
    }
    return options;
}

const char *BenchOptions::usage()
{
    // Leaves out --probe and --since, which the bench passes to itself.
    return "usage: riflessi-bench [--ticks N] [--hits N] [--idle-ms N] [--probe-runs N] "
           "[--play-keys N] [--frame-keys N] [--wayland-only] [--quick]\n";
}
