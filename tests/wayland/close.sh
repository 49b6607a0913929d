#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Closing the board as the compositor does (xdg_toplevel.close, sent by sway's
# "kill") ends the program with status 0 and no verdict: before "Via", during
# play, and while the verdict box is open (the box blocks the board, yet
# closing the board ends the game).
source "$(dirname "$0")/lib.sh"
wl_begin
wl_start_sway

# Closes the board, waits for the game to exit and checks that, meanwhile, no
# window but those open before the close appeared: no verdict box, no error box.
close_and_expect_clean_exit()
{
    local case=$1 before deadline windows
    before=$(wl_windows | jq -r .id | sort)
    wl_msg "[con_id=$WL_CON] kill" >/dev/null || harness_fail "$case: swaymsg kill failed"
    deadline=$(($(harness_now_ms) + 20000))
    until harness_game_ended; do
        [ "$(harness_now_ms)" -lt "$deadline" ] || harness_fail "$case: the game did not exit after the board was closed"
        windows=$(wl_windows 2>/dev/null | jq -r .id | sort | comm -13 <(echo "$before") - || true)
        [ -z "$windows" ] || harness_fail "$case: a window opened on closing: $(wl_windows | jq -r .name)"
        sleep 0.05
    done
    harness_wait_game_exit 5
    [ "$HARNESS_GAME_STATUS" = 0 ] || harness_fail "$case: exit status $HARNESS_GAME_STATUS, not 0"
    [ ! -s "$HARNESS_WORK/game.err" ] || harness_fail "$case: the game wrote on stderr: $(cat "$HARNESS_WORK/game.err")"
}

# Before "Via", several times: Qt's Wayland client could hang while taking
# its connection down after the window had gone, once in a few dozen closes.
for round in 1 2 3 4 5 6; do
    wl_start_game
    close_and_expect_clean_exit "before Via, round $round"
done

# During play: "Via", then ticks until a lane has lit.
wl_start_game
wl_keys "${wl_tabs_to_via[@]}" -k space
some_lane_lit() { grep -qx "$BOARD_LIT" <<<"$(wl_faces 1 2 3 4 5 6)"; }
harness_wait_for 20 "a lane to light after \"Via\"" some_lane_lit
close_and_expect_clean_exit "during play"

# With the verdict box open: 100 misses before "Via", then lane 1's first tick.
wl_start_game
wl_keys "$(printf 'm%.0s' $(seq 100))" "${wl_tabs_to_via[@]}" -k space
find_box() { [ -n "$(wl_windows | jq -c 'select(.name == env.WL_VERDICT_TITLE)')" ]; }
export WL_VERDICT_TITLE
harness_wait_for 30 "the verdict box" find_box
close_and_expect_clean_exit "with the verdict open"
