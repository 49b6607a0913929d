#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# A whole game to its verdict with no hit: 100 real presses of M before "Via",
# each a miss on the light grey "K" button; "Via"; lane 1's first tick judges
# the game and opens the lowest band's box; Return on it ends the program
# with status 0.
source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_start_x
e2e_start_game

e2e_point_at "${BOARD_REST[@]}"
harness_wait_for 10 "the board to settle with the pointer in it" e2e_painted
label1_start=$(e2e_signature "${BOARD_LABEL1[@]}")
label2_start=$(e2e_signature "${BOARD_LABEL2[@]}")

e2e_keys $(printf 'm %.0s' $(seq 100))
harness_wait_for 10 "Label2 to count the misses" \
    eval '[ "$(e2e_signature "${BOARD_LABEL2[@]}")" != "$label2_start" ]'
[ "$(e2e_signature "${BOARD_LABEL1[@]}")" = "$label1_start" ] || harness_fail "a press of M counted a hit"
[ "$(e2e_faces 6)" = "$BOARD_IDLE" ] || harness_fail "presses of M changed Command6's colour"

title="NON CI CREDO... RITIRATIII !!!!"
e2e_click_at "${BOARD_VIA[@]}"
find_box()
{
    box=$(xdotool search --onlyvisible --name 'RITIRATIII' 2>/dev/null) || return 1
    [ -n "$box" ]
}
harness_wait_for 30 "the verdict box" find_box
[ "$(wc -l <<<"$box")" -eq 1 ] || harness_fail "more than one verdict box: $(echo $box)"
[ "$(xdotool getwindowname "$box")" = "$title" ] || harness_fail "verdict title \"$(xdotool getwindowname "$box")\", not \"$title\""

# The box came at lane 1's first tick: no lane has lit or timed out. Look at
# the lane buttons that the box leaves uncovered.
eval "$(xdotool getwindowgeometry --shell "$box" | sed 's/^/BOX_/')"
read -r -a form <<<"$(e2e_geometry)"
seen=0
for lane in 1 2 3 4 5; do
    x=$((form[0] + BOARD_FACE_X[lane]))
    y=$((form[1] + BOARD_FACE_Y[lane]))
    if [ "$x" -ge "$BOX_X" ] && [ "$x" -lt $((BOX_X + BOX_WIDTH)) ] \
        && [ "$y" -ge "$BOX_Y" ] && [ "$y" -lt $((BOX_Y + BOX_HEIGHT)) ]; then
        continue
    fi
    face=$(e2e_faces "$lane")
    [ "$face" != "$BOARD_LIT" ] && [ "$face" != "$BOARD_IDLE" ] \
        || harness_fail "Command$lane is $face under the verdict: the game was judged after the lanes moved"
    seen=$((seen + 1))
done
[ "$seen" -ge 1 ] || harness_fail "the verdict box covers every lane button"

# Focus follows the pointer: onto the box, then Return answers OK.
xdotool mousemove --sync $((BOX_X + BOX_WIDTH / 2)) $((BOX_Y + BOX_HEIGHT / 2))
e2e_keys Return
harness_wait_game_exit 20
[ "$HARNESS_GAME_STATUS" = 0 ] || harness_fail "exit status $HARNESS_GAME_STATUS after OK, not 0"
[ ! -s "$HARNESS_WORK/game.err" ] || harness_fail "the game wrote on stderr: $(cat "$HARNESS_WORK/game.err")"
