#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Closing the window as a window manager does (WM_DELETE_WINDOW) ends the
# program with status 0 and no verdict: during play, before "Via", and while
# the verdict box is open (the box blocks the board, yet closing it ends the game).
source "$(dirname "$0")/lib.sh"
e2e_begin
[ -x "${WM_CLOSE:-}" ] || harness_fail "WM_CLOSE is not an executable: ${WM_CLOSE:-unset}"
e2e_start_x

# Waits for the game to exit and checks that, meanwhile, the window "Form1"
# was its only window: no verdict box, no error box.
close_and_expect_clean_exit()
{
    local case=$1
    "$WM_CLOSE" "$E2E_WINDOW" || harness_fail "$case: wm-close failed"
    local deadline=$(($(harness_now_ms) + $(harness_allow 20) * 1000)) windows
    until harness_game_ended; do
        [ "$(harness_now_ms)" -lt "$deadline" ] || harness_fail "$case: the game did not exit after WM_DELETE_WINDOW"
        windows=$(xdotool search --onlyvisible --name . 2>/dev/null | grep -vx "$E2E_WINDOW" || true)
        [ -z "$windows" ] || harness_fail "$case: a window opened on closing: $(for w in $windows; do xdotool getwindowname "$w"; done)"
        sleep 0.05
    done
    harness_wait_game_exit 5
    [ "$HARNESS_GAME_STATUS" = 0 ] || harness_fail "$case: exit status $HARNESS_GAME_STATUS, not 0"
    [ ! -s "$HARNESS_WORK/game.err" ] || harness_fail "$case: the game wrote on stderr: $(cat "$HARNESS_WORK/game.err")"
}

# During play: "Via", then about a second of ticks, until a lane has lit.
e2e_start_game
e2e_click_at "${BOARD_VIA[@]}"
some_lane_lit() { grep -qx "$BOARD_LIT" <<<"$(e2e_faces 1 2 3 4 5 6)"; }
harness_wait_for 20 "a lane to light after \"Via\"" some_lane_lit
close_and_expect_clean_exit "during play"

# Before "Via".
e2e_start_game
close_and_expect_clean_exit "before Via"

# With the verdict box open: 100 misses before "Via", then lane 1's first tick.
e2e_start_game
e2e_point_at "${BOARD_REST[@]}"
harness_wait_for 10 "the board to settle with the pointer in it" e2e_painted
label2_start=$(e2e_signature "${BOARD_LABEL2[@]}")
e2e_keys $(printf 'm %.0s' $(seq 100))
harness_wait_for 10 "Label2 to count the misses" \
    eval '[ "$(e2e_signature "${BOARD_LABEL2[@]}")" != "$label2_start" ]'
e2e_click_at "${BOARD_VIA[@]}"
find_box()
{
    box=$(xdotool search --onlyvisible --name 'RITIRATIII' 2>/dev/null) || return 1
    [ -n "$box" ]
}
harness_wait_for 30 "the verdict box" find_box
"$WM_CLOSE" "$E2E_WINDOW" || harness_fail "with the verdict open: wm-close failed"
harness_wait_game_exit 20
[ "$HARNESS_GAME_STATUS" = 0 ] || harness_fail "with the verdict open: exit status $HARNESS_GAME_STATUS, not 0"
[ ! -s "$HARNESS_WORK/game.err" ] || harness_fail "with the verdict open: the game wrote on stderr: $(cat "$HARNESS_WORK/game.err")"
