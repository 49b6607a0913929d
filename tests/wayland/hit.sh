#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# A hit from the virtual keyboard: W pressed while lane 1's button is red
# counts one hit on Label1. Every lane starts at 100 ms a tick and is red from
# its tenth tick to its fourteenth, so W comes three times, at about 1.05,
# 1.2 and 1.35 s after "Via": the first press on the red button is the hit,
# and the presses after it find the button light grey.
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

wl_keys "${wl_tabs_to_via[@]}" -k space -s 1050 -k w -s 150 -k w -s 150 -k w
label1_changed() { [ "$(wl_signature "${BOARD_LABEL1[@]}")" != "$label1_start" ]; }
harness_wait_for 10 "W to count a hit on Label1" label1_changed
[ "$(wl_signature "${BOARD_LABEL1[@]}")" = "$label2_one" ] || harness_fail "Label1 does not show one hit"
harness_game_running || harness_fail "the game ended during play"
[ ! -s "$HARNESS_WORK/game.err" ] || harness_fail "the game wrote on stderr: $(cat "$HARNESS_WORK/game.err")"
