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
# to one pixel (riflessi-board-scan, resampled). Then the board, drawn anew
# and given keys that change nothing on it, must be the same pixel for pixel.
# SWEEP_KEEP: a folder for the grabs.
source "$(dirname "$0")/lib.sh"
# shellcheck source=../e2e/sweep.sh
source "$(dirname "$0")/../e2e/sweep.sh"
[ -n "${BOARD_SCAN:-}" ] && [ -x "$BOARD_SCAN" ] || harness_fail "BOARD_SCAN is not an executable: ${BOARD_SCAN:-unset}"
scales=${SWEEP_SCALES:-1 1.25 1.5 1.75 2}
failed=()
for scale in $scales; do
    # Each scale in a session of its own.
    (
        wl_begin
        wl_start_sway "$scale"
        wl_start_game
        # Grabbed active, as after the redraw below.
        harness_wait_for 10 "the board active, its focus marked" wl_first_focus_marked
        grab=$HARNESS_WORK/board.png
        wl_grab >"$grab"
        [ -z "${SWEEP_KEEP:-}" ] || cp "$grab" "$SWEEP_KEEP/wayland-$scale.png"
        mode=
        case $scale in 1 | 2) ;; *) mode=resampled ;; esac
        # The scanner fails with its findings; without them it did not judge.
        problems=$("$BOARD_SCAN" board "$grab" "$scale" $mode) || [ -n "$problems" ] \
            || problems="riflessi-board-scan did not judge the grab"
        [ -z "$problems" ] || harness_fail "at scale $scale: ${problems//$'\n'/; }"
        harness_log "wayland $scale whole ($(identify -format '%wx%h' "$grab"))"

        # Drawn anew (made larger and given back its size, hidden in the
        # scratchpad and shown), then keys that change nothing on the board
        # (the focus goes to Check5 and back): the same board, pixel for pixel.
        size_is() { [ "$(wl_geometry "$(wl_board)" | cut -d' ' -f3,4)" = "$1 $2" ]; }
        wl_msg "[con_id=$WL_CON]" resize set width 566 px height 445 px >/dev/null
        harness_wait_for 10 "the board made larger" size_is 566 445
        wl_msg "[con_id=$WL_CON]" resize set width 469 px height 384 px >/dev/null
        harness_wait_for 10 "the board at its size again" size_is 469 384
        wl_msg "[con_id=$WL_CON]" move scratchpad >/dev/null
        wl_msg "[con_id=$WL_CON]" scratchpad show >/dev/null
        wl_msg "[con_id=$WL_CON]" focus >/dev/null
        wl_keys -k Tab -M shift -k Tab -m shift
        settled()
        {
            local a b
            WL_GEOMETRY=$(wl_geometry "$(wl_board)")
            a=$(wl_signature) && sleep 0.2 && b=$(wl_signature) && [ "$a" = "$b" ] && wl_first_focus_marked
        }
        harness_wait_for 10 "the board to settle after a redraw" settled
        wl_grab >"$HARNESS_WORK/redrawn.png"
        changed=$(changed_pixels "$grab" "$HARNESS_WORK/redrawn.png")
        harness_log "wayland $scale: $changed pixels changed after a redraw"
        [ "$changed" = 0 ] || harness_fail "at scale $scale: $changed pixels changed after a redraw"
    ) || failed+=("$scale")
done
[ "${#failed[@]}" -eq 0 ] || harness_fail "not whole at: ${failed[*]}"
