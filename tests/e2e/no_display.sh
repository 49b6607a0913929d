#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Without a display the game says so in one line on stderr and exits with
# status 1: no abort, no core dump. Run in a folder of its own where a core
# file would land.
source "$(dirname "$0")/lib.sh"
e2e_begin

run_without_display()
{
    local case=$1
    shift
    local dir="$HARNESS_WORK/$case" status=0
    mkdir "$dir"
    (
        cd "$dir"
        ulimit -c unlimited 2>/dev/null || true
        exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR "$@" \
            timeout 60 "$RIFLESSI_BIN" >stdout 2>stderr
    ) || status=$?
    [ "$status" -eq 1 ] || harness_fail "$case: exit status $status, not 1; stderr: $(cat "$dir/stderr")"
    [ "$(wc -l <"$dir/stderr")" -eq 1 ] || harness_fail "$case: stderr is not one line: $(cat -A "$dir/stderr")"
    [ -n "$(tr -d '\n' <"$dir/stderr")" ] || harness_fail "$case: the stderr line is empty"
    [ ! -s "$dir/stdout" ] || harness_fail "$case: wrote on stdout: $(cat "$dir/stdout")"
    local cores
    cores=$(find "$dir" -name 'core*' | head -n 5)
    [ -z "$cores" ] || harness_fail "$case: left a core dump: $cores"
    harness_log "$case: status 1, stderr: $(cat "$dir/stderr")"
}

run_without_display unset
# A display number that no server has: find one with no socket and no lock.
number=190
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
    number=$((number + 1))
done
run_without_display missing DISPLAY=":$number"
