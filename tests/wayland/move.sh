#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The board moved between outputs of two scales: on a headless sway with a
# second output (swaymsg create_output) at scale 2 beside the first at
# scale 1, a game started on the first, moved to the second and focused there
# is, pixel for pixel, a game started on the second (each grabbed once it is
# active, with its focus mark on Check6); moved back, it is pixel
# for pixel what it was. Grabs of the same run are compared, at each output's
# scale.
source "$(dirname "$0")/lib.sh"
# shellcheck source=../e2e/sweep.sh
source "$(dirname "$0")/../e2e/sweep.sh"
wl_begin
wl_start_sway 1
wl_msg create_output >/dev/null
second_output() { second=$(wl_msg -t get_outputs | jq -r '.[] | select(.name != "HEADLESS-1") | .name' | head -n 1) && [ -n "$second" ]; }
harness_wait_for 10 "a second output" second_output
wl_msg output "$second" resolution 2048x1536 position 1024 0 scale 2 >/dev/null
at_scale_two() { [ "$(wl_msg -t get_outputs | jq -r --arg o "$second" '.[] | select(.name == $o) | .scale')" = 2 ]; }
harness_wait_for 10 "the second output at scale 2" at_scale_two

# The board where sway shows it now, grabbed at SCALE into FILE once it has
# settled on that output.
board_on()
{
    local output=$1 scale=$2 file=$3 a b
    on_output()
    {
        [ "$(wl_msg -t get_tree | jq -r --argjson id "$WL_CON" \
            '.nodes[] | select([.. | objects | select(.id? == $id)] | length > 0) | .name')" = "$output" ]
    }
    harness_wait_for 10 "the board on $output" on_output
    WL_SCALE=$scale
    settled_at()
    {
        WL_GEOMETRY=$(wl_geometry "$(wl_board)")
        a=$(wl_signature) && sleep 0.2 && b=$(wl_signature) && [ "$a" = "$b" ] || return 1
        # Drawn for this output's scale: grim gives the board at SCALE.
        [ "$(wl_grab | identify -format '%wx%h' png:-)" = "$((469 * scale))x$((384 * scale))" ] || return 1
        # And active there.
        wl_first_focus_marked
    }
    # Once in a CI run, a board moved back was left inactive for more than
    # 10 s (sway's tree called it focused, no output focused): after 5 s,
    # the focus goes to its output and to it again.
    local deadline
    deadline=$(($(harness_now_ms) + $(harness_allow 5) * 1000))
    until settled_at; do
        if [ "$(harness_now_ms)" -ge "$deadline" ]; then
            harness_log "the board is not active on $output after 5 s: focused again"
            wl_msg focus output "$output" >/dev/null
            wl_msg "[con_id=$WL_CON]" focus >/dev/null
            harness_wait_for 10 "the board to settle on $output" settled_at
            break
        fi
        sleep 0.05
    done
    wl_grab >"$file"
}

same()
{
    local changed
    changed=$(changed_pixels "$1" "$2")
    harness_log "$3: $changed pixels differ"
    [ "$changed" = 0 ] || harness_fail "$3: $changed pixels differ ($1, $2)"
}

wl_msg focus output HEADLESS-1 >/dev/null
wl_start_game
board_on HEADLESS-1 1 "$HARNESS_WORK/started-1.png"
wl_msg "[con_id=$WL_CON]" move container to output "$second" >/dev/null
wl_msg "[con_id=$WL_CON]" focus >/dev/null
board_on "$second" 2 "$HARNESS_WORK/moved-2.png"
wl_msg "[con_id=$WL_CON]" move container to output HEADLESS-1 >/dev/null
wl_msg "[con_id=$WL_CON]" focus >/dev/null
board_on HEADLESS-1 1 "$HARNESS_WORK/back-1.png"
same "$HARNESS_WORK/started-1.png" "$HARNESS_WORK/back-1.png" "moved back to scale 1 against as it started"
harness_stop_game

wl_msg focus output "$second" >/dev/null
wl_start_game
board_on "$second" 2 "$HARNESS_WORK/started-2.png"
same "$HARNESS_WORK/started-2.png" "$HARNESS_WORK/moved-2.png" "moved to scale 2 against started there"
