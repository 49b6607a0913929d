// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "floors/StartupProbe.h"
#include "runner/Bench.h"
#include "runner/BenchOptions.h"

#include "board/form/Toolkit.h"

#include <cstdio>

// Parses the options, then does one of three things: reports a bad command line and returns 2,
// runs as a start-up probe without creating the Toolkit below, or runs the bench and returns its
// status.
int main(int argc, char *argv[])
{
    const BenchOptions options = BenchOptions::parse(argc, argv);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "riflessi-bench: %s\n%s", qPrintable(options.error),
                     BenchOptions::usage());
        return 2;
    }
    if (!options.probe.isEmpty())
        return StartupProbe::runChild(argc, argv, options.probe, options.since);

    Toolkit toolkit(argc, argv);
    Bench bench(toolkit, options);
    return bench.run();
}
