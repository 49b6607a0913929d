#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# A hit from the virtual keyboard: W pressed while lane 1's button is red
# counts one hit on Label1. W is pressed once lane 1 is seen red, and only
# then: a W on the light grey button is a miss that restarts the lane, and a W
# after the hit could find the lane red again (its next interval can be as
# short as 10 ms). A W that comes after the lane timed out is a miss, and the
# lane lights again later: W waits for that.
source "$(dirname "$0")/lib.sh"
wl_begin
wl_start_sway
wl_start_game

# Label1 and Label2 are drawn alike: Label2 after one miss shows what Label1
# must show after one hit.
label1_start=$(wl_signature "${BOARD_LABEL1[@]}")
label2_start=$(wl_signature "${BOARD_LABEL2[@]}")
[ "$label1_start" = "$label2_start" ] || harness_fail "the two counters are not drawn alike at 0"
wl_keys m
label2_changed() { [ "$(wl_signature "${BOARD_LABEL2[@]}")" != "$label2_start" ]; }
harness_wait_for 10 "M to count a miss on Label2" label2_changed
label2_one=$(wl_signature "${BOARD_LABEL2[@]}")

wl_keys "${wl_tabs_to_via[@]}" -k space
label1_changed() { [ "$(wl_signature "${BOARD_LABEL1[@]}")" != "$label1_start" ]; }
# The look that starts each press: one pixel of Command1's face.
lane1_lit() { [ "$(wl_pixel "${BOARD_FACE_X[1]}" "${BOARD_FACE_Y[1]}")" = "$BOARD_LIT" ]; }
# A lane stays red for four of its ticks, 40 to 796 ms: on a loaded machine
# the look and the press together can take longer than that, and such a W is
# a miss. The lane lights again, and W is pressed again, for as long as play
# goes on within the bound.
presses=0
play_deadline=$(($(harness_now_ms) + $(harness_allow 60) * 1000))
while :; do
    harness_wait_for 10 "lane 1 red" lane1_lit
    wl_keys -k w
    presses=$((presses + 1))
    # A hit greys the button at once and counts in the next frame.
    deadline=$(($(harness_now_ms) + $(harness_allow 2) * 1000))
    until label1_changed || [ "$(harness_now_ms)" -ge "$deadline" ]; do sleep 0.05; done
    label1_changed && break
    harness_log "W came after lane 1 had timed out (press $presses)"
    [ "$(harness_now_ms)" -lt "$play_deadline" ] \
        || harness_fail "W on the red lane 1 counted no hit in $presses presses over $(harness_allow 60) s"
done
harness_log "a hit after $presses press(es) of W on red"
[ "$(wl_signature "${BOARD_LABEL1[@]}")" = "$label2_one" ] || harness_fail "Label1 does not show one hit"
harness_game_running || harness_fail "the game ended during play"
[ ! -s "$HARNESS_WORK/game.err" ] || harness_fail "the game wrote on stderr: $(cat "$HARNESS_WORK/game.err")"
