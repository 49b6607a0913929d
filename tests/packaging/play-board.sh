#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Runs scripts/play in the Debian system at ROOT, from its copy of the source
# tree in /opt/riflessi, on a private Xvfb of this machine, and checks that it
# opens the board: the window "Form1" of the game built there, mapped,
# painted, its lanes in their start colours. Run by play-on-debian.sh, in a
# mount namespace where ROOT sees this machine's /dev, /proc and /tmp.
# Usage: play-board.sh ROOT
set -euo pipefail
root=$1
# The work folder, and the X server's socket, where ROOT sees them.
export TMPDIR=/tmp
# shellcheck source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"
# shellcheck disable=SC2034 # read by lib.sh
RIFLESSI_BIN=$root/opt/riflessi/scripts/play
e2e_begin
e2e_start_x

# The README's command as a player types it, with this machine's X server; its
# build at a low priority, two jobs at a time.
started=$(date +%s)
harness_launch_game unshare --root="$root" --wd=/opt/riflessi \
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$HARNESS_WORK/runtime" CMAKE_BUILD_PARALLEL_LEVEL=2 \
    nice -n 10 scripts/play
# The build takes minutes: looked at once a second.
deadline=$((started + $(harness_allow 1800)))
until e2e_find_form1; do
    if harness_game_ended; then
        tail -n 40 "$HARNESS_WORK/game.out" >&2
        harness_fail "scripts/play ended with status $(cat "$HARNESS_WORK/game.status") before its window opened"
    fi
    [ "$(date +%s)" -lt "$deadline" ] || harness_fail "no window \"Form1\" $((deadline - started)) s after scripts/play started"
    sleep 1
done
harness_log "play-board: the window \"Form1\" $(($(date +%s) - started)) s after scripts/play started"

# The window is the game's that scripts/play built and started there.
owner=$(xdotool getwindowpid "$E2E_WINDOW")
[ "$owner" = "$HARNESS_GAME_PID" ] || harness_fail "the window \"Form1\" is process $owner's, not scripts/play's ($HARNESS_GAME_PID)"
program=$(readlink "/proc/$owner/exe")
[ "$program" = "$root/opt/riflessi/build/src/riflessi" ] || harness_fail "the window's program is $program, not the game built there"

# shellcheck disable=SC2034 # read by lib.sh
E2E_GEOMETRY=$(e2e_geometry)
harness_wait_for 30 "the window's first paint" e2e_painted
harness_expect_start_faces e2e_faces
harness_log "play-board: the board is open, its lanes in their start colours"
