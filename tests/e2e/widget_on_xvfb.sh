#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# A widget test that needs a real X server: the test program given, on Qt's
# X11 platform, on a private Xvfb.
# Usage: widget_on_xvfb.sh PROGRAM [ARGS...]
set -euo pipefail
program=$1
shift
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
RIFLESSI_BIN=$program
e2e_begin
e2e_start_x
env -u QT_SCREEN_SCALE_FACTORS -u QT_ENABLE_HIGHDPI_SCALING QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 \
    LC_ALL=C.UTF-8 XDG_RUNTIME_DIR="$HARNESS_WORK/runtime" "$program" "$@"
