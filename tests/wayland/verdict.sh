#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# A whole game to its verdict with no hit: 100 presses of M before "Via",
# each a miss; "Via"; lane 1's first tick judges the game and opens the
# lowest band's box, before any lane has moved (so not one of the 100 keys was
# lost); Return on the box ends the program with status 0.
source "$(dirname "$0")/lib.sh"
wl_begin
wl_start_sway
wl_start_game

label1_start=$(wl_signature "${BOARD_LABEL1[@]}")
label2_start=$(wl_signature "${BOARD_LABEL2[@]}")
wl_keys "$(printf 'm%.0s' $(seq 100))"
label2_changed() { [ "$(wl_signature "${BOARD_LABEL2[@]}")" != "$label2_start" ]; }
harness_wait_for 10 "Label2 to count the misses" label2_changed
[ "$(wl_signature "${BOARD_LABEL1[@]}")" = "$label1_start" ] || harness_fail "a press of M counted a hit"
[ "$(wl_faces 6)" = "$BOARD_IDLE" ] || harness_fail "presses of M changed Command6's colour"

# Keys reach the game in order: "Via" is pressed once the 100 presses are handled.
wl_keys "${wl_tabs_to_via[@]}" -k space
find_box()
{
    box=$(wl_windows | jq -c 'select(.name != "Form1")') || return 1
    [ -n "$box" ]
}
harness_wait_for 30 "the verdict box" find_box
[ "$(wc -l <<<"$box")" -eq 1 ] || harness_fail "more than one box: $(jq -r .name <<<"$box")"
title=$(jq -r .name <<<"$box")
[ "$title" = "$WL_VERDICT_TITLE" ] || harness_fail "verdict title \"$title\", not \"$WL_VERDICT_TITLE\""
[ "$(jq -r .shell <<<"$box")" = xdg_shell ] || harness_fail "the verdict box is not a native xdg_shell window"

# The box came at lane 1's first tick: no lane has lit or timed out. Look at
# the lane buttons that the box leaves uncovered.
read -r -a board <<<"$WL_GEOMETRY"
read -r -a area <<<"$(wl_geometry "$box")"
seen=0
for lane in 1 2 3 4 5; do
    x=$((board[0] + BOARD_FACE_X[lane]))
    y=$((board[1] + BOARD_FACE_Y[lane]))
    if [ "$x" -ge "${area[0]}" ] && [ "$x" -lt $((area[0] + area[2])) ] \
        && [ "$y" -ge "${area[1]}" ] && [ "$y" -lt $((area[1] + area[3])) ]; then
        continue
    fi
    face=$(wl_faces "$lane")
    [ "$face" != "$BOARD_LIT" ] && [ "$face" != "$BOARD_IDLE" ] \
        || harness_fail "Command$lane is $face under the verdict: the game was judged after the lanes moved (a key lost?)"
    seen=$((seen + 1))
done
[ "$seen" -ge 1 ] || harness_fail "the verdict box covers every lane button"

# The box has the keyboard focus: Return answers OK.
[ "$(jq -r .focused <<<"$box")" = true ] || harness_fail "the verdict box does not have the focus"
wl_keys -k Return
harness_wait_game_exit 20
[ "$HARNESS_GAME_STATUS" = 0 ] || harness_fail "exit status $HARNESS_GAME_STATUS after OK, not 0"
[ ! -s "$HARNESS_WORK/game.err" ] || harness_fail "the game wrote on stderr: $(cat "$HARNESS_WORK/game.err")"
