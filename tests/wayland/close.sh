#!/usr/bin/env bash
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
    wl_msg "[con_id=$WL_CON] kill" >/dev/null || wl_fail "$case: swaymsg kill failed"
    deadline=$(($(wl_now_ms) + 20000))
    until wl_game_ended; do
        [ "$(wl_now_ms)" -lt "$deadline" ] || wl_fail "$case: the game did not exit after the board was closed"
        windows=$(wl_windows 2>/dev/null | jq -r .id | sort | comm -13 <(echo "$before") - || true)
        [ -z "$windows" ] || wl_fail "$case: a window opened on closing: $(wl_windows | jq -r .name)"
        sleep 0.05
    done
    wl_wait_game_exit 5
    [ "$WL_GAME_STATUS" = 0 ] || wl_fail "$case: exit status $WL_GAME_STATUS, not 0"
    [ ! -s "$WL_WORK/game.err" ] || wl_fail "$case: the game wrote on stderr: $(cat "$WL_WORK/game.err")"
}

# Before "Via".
wl_start_game
close_and_expect_clean_exit "before Via"

# During play: "Via", then ticks until a lane has lit.
wl_start_game
wl_keys "${wl_tabs_to_via[@]}" -k space
some_lane_lit() { grep -qx "$WL_LIT" <<<"$(wl_faces 1 2 3 4 5 6)"; }
wl_wait_for 20 "a lane to light after \"Via\"" some_lane_lit
close_and_expect_clean_exit "during play"

# With the verdict box open: 100 misses before "Via", then lane 1's first tick.
wl_start_game
wl_keys "$(printf 'm%.0s' $(seq 100))" "${wl_tabs_to_via[@]}" -k space
find_box() { [ -n "$(wl_windows | jq -c 'select(.name == env.WL_VERDICT_TITLE)')" ]; }
export WL_VERDICT_TITLE
wl_wait_for 30 "the verdict box" find_box
close_and_expect_clean_exit "with the verdict open"
