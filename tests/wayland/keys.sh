#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Keys before "Via", from the virtual keyboard: the lanes stand still, so W,
# S, X, O and K (their buttons show the style's face) count nothing, in either
# case; M, whose button (marked K) starts light grey, counts a miss on Label2
# and leaves the button's colour; no key counts a hit.
source "$(dirname "$0")/lib.sh"
wl_begin
wl_start_sway
wl_start_game

check6_start=$(wl_signature "${BOARD_CHECK6[@]}")
check6_ticked() { [ "$(wl_signature "${BOARD_CHECK6[@]}")" != "$check6_start" ]; }
check6_clear() { [ "$(wl_signature "${BOARD_CHECK6[@]}")" = "$check6_start" ]; }
label1_start=$(wl_signature "${BOARD_LABEL1[@]}")
label2_start=$(wl_signature "${BOARD_LABEL2[@]}")
faces_start=$(wl_faces 1 2 3 4 5 6)
label2_is_not() { [ "$(wl_signature "${BOARD_LABEL2[@]}")" != "$1" ]; }

# Keys reach the game in order: once a Space after them has ticked Check6
# (the first focus), they have all been handled.
wl_keys wsxokWSXOK -k space
harness_wait_for 10 "Space after the keys to tick Check6" check6_ticked
[ "$(wl_signature "${BOARD_LABEL1[@]}")" = "$label1_start" ] || harness_fail "W, S, X, O or K counted a hit before Via"
[ "$(wl_signature "${BOARD_LABEL2[@]}")" = "$label2_start" ] || harness_fail "W, S, X, O or K counted a miss before Via"
[ "$(wl_faces 1 2 3 4 5 6)" = "$faces_start" ] || harness_fail "keys before Via changed a lane button"
wl_keys -k space
harness_wait_for 10 "a second Space to clear Check6" check6_clear

# A press that counts sets its lane's flag: M ticks Check6, lane 6's flag.
for key in m M; do
    label2_before=$(wl_signature "${BOARD_LABEL2[@]}")
    wl_keys "$key"
    harness_wait_for 10 "$key to tick Check6, lane 6's flag" check6_ticked
    harness_wait_for 10 "$key to count a miss on Label2" label2_is_not "$label2_before"
    [ "$(wl_signature "${BOARD_LABEL1[@]}")" = "$label1_start" ] || harness_fail "$key before Via counted a hit"
    [ "$(wl_faces 1 2 3 4 5 6)" = "$faces_start" ] || harness_fail "$key changed a lane button"
    wl_keys -k space
    harness_wait_for 10 "Space to clear Check6 after $key" check6_clear
done
harness_game_running || harness_fail "the game ended"
[ ! -s "$HARNESS_WORK/game.err" ] || harness_fail "the game wrote on stderr: $(cat "$HARNESS_WORK/game.err")"
