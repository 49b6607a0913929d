#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Two games to the verdict with no hit: 100 presses of M before "Via", each a
# miss on the light grey "K" button; "Via"; lane 1's first tick opens the
# lowest band's box. In the first, Return on the box (OK) ends the program
# with status 0; in the second, closing the board as a window manager does,
# with the box open and blocking it, ends it with status 0 too, the box still
# unanswered.
source "$(dirname "$0")/lib.sh"
win_begin
[ -x "${WM_CLOSE:-}" ] || harness_fail "WM_CLOSE is not an executable: ${WM_CLOSE:-unset}"
win_start_prefix

title="NON CI CREDO... RITIRATIII !!!!"
find_box()
{
    box=$(xdotool search --onlyvisible --name 'RITIRATIII' 2>/dev/null) || return 1
    [ -n "$box" ]
}

# Starts a game and plays it to its verdict box.
play_to_verdict()
{
    win_start_game
    win_focus_board
    local label2_start
    label2_start=$(e2e_signature "${BOARD_LABEL2[@]}")
    e2e_keys $(printf 'm %.0s' $(seq 100))
    harness_wait_for 20 "Label2 to count the misses" \
        eval '[ "$(e2e_signature "${BOARD_LABEL2[@]}")" != "$label2_start" ]'
    e2e_click_at "${BOARD_VIA[@]}"
    harness_wait_for 30 "the verdict box" find_box
    [ "$(wc -l <<<"$box")" -eq 1 ] || harness_fail "more than one verdict box: $(echo $box)"
    [ "$(xdotool getwindowname "$box")" = "$title" ] || harness_fail "verdict title \"$(xdotool getwindowname "$box")\", not \"$title\""
}

play_to_verdict
eval "$(xdotool getwindowgeometry --shell "$box" | sed 's/^/BOX_/')"
xdotool mousemove --sync $((BOX_X + BOX_WIDTH / 2)) $((BOX_Y + BOX_HEIGHT / 2))
xdotool windowfocus --sync "$box" 2>/dev/null || true
e2e_keys Return
harness_wait_game_exit 30
[ "$HARNESS_GAME_STATUS" = 0 ] || harness_fail "exit status $HARNESS_GAME_STATUS after OK, not 0"
win_expect_quiet "OK"

play_to_verdict
"$WM_CLOSE" "$E2E_WINDOW" || harness_fail "wm-close failed"
harness_wait_game_exit 30
[ "$HARNESS_GAME_STATUS" = 0 ] || harness_fail "exit status $HARNESS_GAME_STATUS on closing the board under the verdict, not 0"
win_expect_quiet "closing under the verdict"
