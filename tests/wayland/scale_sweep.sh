#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The board whole on outputs at scales 1, 1.25, 1.5, 1.75 and 2 (or
# SWEEP_SCALES). Qt 6.4 draws whole-number buffers (scale 2 above 1) and the
# compositor scales them to the output: the grab of the board, in the output's
# pixels, must be within a pixel of the rule's size at the output's scale,
# every border must be found along its length and Command6's face must be
# exactly light grey out to its bevel, which the compositor's scaling may thin
# to one pixel (riflessi-board-scan, resampled). SWEEP_KEEP: a folder for the grabs.
source "$(dirname "$0")/lib.sh"
[ -n "${BOARD_SCAN:-}" ] && [ -x "$BOARD_SCAN" ] || harness_fail "BOARD_SCAN is not an executable: ${BOARD_SCAN:-unset}"
scales=${SWEEP_SCALES:-1 1.25 1.5 1.75 2}
failed=()
for scale in $scales; do
    # Each scale in a session of its own.
    (
        wl_begin
        wl_start_sway "$scale"
        wl_start_game
        grab=$HARNESS_WORK/board.png
        wl_grab >"$grab"
        [ -z "${SWEEP_KEEP:-}" ] || cp "$grab" "$SWEEP_KEEP/wayland-$scale.png"
        mode=
        case $scale in 1 | 2) ;; *) mode=resampled ;; esac
        problems=$("$BOARD_SCAN" board "$grab" "$scale" $mode)
        [ -z "$problems" ] || harness_fail "at scale $scale: ${problems//$'\n'/; }"
        harness_log "wayland $scale whole ($(identify -format '%wx%h' "$grab"))"
    ) || failed+=("$scale")
done
[ "${#failed[@]}" -eq 0 ] || harness_fail "not whole at: ${failed[*]}"
