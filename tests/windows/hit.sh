#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# A hit: W pressed while lane 1's button is seen red counts one hit on Label1.
# The press follows the red as the server shows it; should it land after the
# lane's time-out, the next lighting gets another press.
source "$(dirname "$0")/lib.sh"
win_begin
win_start_prefix
win_start_game
win_focus_board

# Label1 and Label2 are drawn alike: Label2 after one miss shows what Label1
# must show after one hit.
label1_start=$(e2e_signature "${BOARD_LABEL1[@]}")
label2_start=$(e2e_signature "${BOARD_LABEL2[@]}")
[ "$label1_start" = "$label2_start" ] || harness_fail "the two counters are not drawn alike at 0"
e2e_keys m
label2_changed() { [ "$(e2e_signature "${BOARD_LABEL2[@]}")" != "$label2_start" ]; }
harness_wait_for 10 "M to count a miss on Label2" label2_changed
label2_one=$(e2e_signature "${BOARD_LABEL2[@]}")

e2e_click_at "${BOARD_VIA[@]}"
e2e_point_at "${BOARD_REST[@]}"
lane1_red() { [ "$(e2e_faces 1)" = "$BOARD_LIT" ]; }
presses=0
while [ "$(e2e_signature "${BOARD_LABEL1[@]}")" = "$label1_start" ]; do
    [ "$presses" -lt 10 ] || harness_fail "ten presses of W on a red Command1 counted no hit"
    harness_wait_for 30 "Command1 red" lane1_red
    e2e_keys w
    presses=$((presses + 1))
    sleep 0.3
done
[ "$(e2e_signature "${BOARD_LABEL1[@]}")" = "$label2_one" ] || harness_fail "Label1 does not show one hit"
harness_log "a hit after $presses press(es) of W on red"
harness_game_running || harness_fail "the game ended during play"
win_expect_quiet
