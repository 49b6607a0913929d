#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Keys before "Via": the lanes stand still, so W, S, X, O and K, in either
# case, count nothing; M, whose button (marked K) starts light grey, counts a
# miss on Label2 and ticks Check6, lane 6's flag; no key counts a hit.
source "$(dirname "$0")/lib.sh"
win_begin
win_start_prefix
win_start_game
win_focus_board

check6_start=$(e2e_signature "${BOARD_CHECK6[@]}")
check6_ticked() { [ "$(e2e_signature "${BOARD_CHECK6[@]}")" != "$check6_start" ]; }
check6_clear() { [ "$(e2e_signature "${BOARD_CHECK6[@]}")" = "$check6_start" ]; }
label1_start=$(e2e_signature "${BOARD_LABEL1[@]}")
label2_start=$(e2e_signature "${BOARD_LABEL2[@]}")
faces_start=$(e2e_faces 1 2 3 4 5 6)
label2_is_not() { [ "$(e2e_signature "${BOARD_LABEL2[@]}")" != "$1" ]; }

# Keys arrive in order: once a Space after them has ticked Check6 (the first
# focus), they have all been handled.
e2e_keys w s x o k shift+w shift+s shift+x shift+o shift+k space
harness_wait_for 10 "Space after the keys to tick Check6" check6_ticked
[ "$(e2e_signature "${BOARD_LABEL1[@]}")" = "$label1_start" ] || harness_fail "W, S, X, O or K counted a hit before Via"
[ "$(e2e_signature "${BOARD_LABEL2[@]}")" = "$label2_start" ] || harness_fail "W, S, X, O or K counted a miss before Via"
[ "$(e2e_faces 1 2 3 4 5 6)" = "$faces_start" ] || harness_fail "keys before Via changed a lane button"
e2e_keys space
harness_wait_for 10 "a second Space to clear Check6" check6_clear

for key in m shift+m; do
    label2_before=$(e2e_signature "${BOARD_LABEL2[@]}")
    e2e_keys "$key"
    harness_wait_for 10 "$key to tick Check6, lane 6's flag" check6_ticked
    harness_wait_for 10 "$key to count a miss on Label2" label2_is_not "$label2_before"
    [ "$(e2e_signature "${BOARD_LABEL1[@]}")" = "$label1_start" ] || harness_fail "$key before Via counted a hit"
    [ "$(e2e_faces 1 2 3 4 5 6)" = "$faces_start" ] || harness_fail "$key changed a lane button"
    e2e_keys space
    harness_wait_for 10 "Space to clear Check6 after $key" check6_clear
done
harness_game_running || harness_fail "the game ended"
win_expect_quiet
