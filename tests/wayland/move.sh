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

# sway's record of the board: on OUTPUT; and with the seat's focus, on the
# focused output.
on_output()
{
    [ "$(wl_msg -t get_tree | jq -r --argjson id "$WL_CON" \
        '.nodes[] | select([.. | objects | select(.id? == $id)] | length > 0) | .name')" = "$1" ]
}
focused_on()
{
    on_output "$1" && [ "$(wl_board | jq -r .focused)" = true ] \
        && [ "$(wl_msg -t get_outputs | jq -r --arg o "$1" '.[] | select(.name == $o) | .focused')" = true ]
}

# Drawn for SCALE (grim gives the board at that scale), active (its focus
# mark on Check6), and settled: two grabs in a row are the same.
drawn_active()
{
    local scale=$1 a b
    [ "$(wl_grab | identify -format '%wx%h' png:-)" = "$((469 * scale))x$((384 * scale))" ] || return 1
    wl_first_focus_marked || return 1
    a=$(wl_signature) && sleep 0.2 && b=$(wl_signature) && [ "$a" = "$b" ]
}
drawn_inactive() { ! wl_first_focus_marked; }

# Waits until sway shows the board focused on OUTPUT, then grabs it at SCALE
# into FILE once it is drawn there, active and settled.
board_on()
{
    local output=$1 scale=$2 file=$3
    harness_wait_for 10 "sway to show the board focused on $output" focused_on "$output"
    WL_SCALE=$scale
    WL_GEOMETRY=$(wl_geometry "$(wl_board)")
    harness_wait_for 20 "the board drawn at scale $scale and active on $output" drawn_active "$scale"
    wl_grab >"$file"
}

# Moves the board to OUTPUT (at SCALE) and focuses it there. sway leaves the
# seat's focus on the output the board left; the board is focused again once
# sway shows it on OUTPUT and, when sway took its focus, once it has drawn
# that loss. (Given the focus back before it has handled the loss, the board
# may stay inactive while it holds the keyboard: Qt's activation then
# follows the loss, not the gain that came after it.)
move_to()
{
    local output=$1 scale=$2
    wl_msg "[con_id=$WL_CON]" move container to output "$output" >/dev/null
    harness_wait_for 10 "sway to show the board on $output" on_output "$output"
    if [ "$(wl_board | jq -r .focused)" != true ]; then
        WL_SCALE=$scale
        WL_GEOMETRY=$(wl_geometry "$(wl_board)")
        harness_wait_for 20 "the board to draw the loss of its focus on $output" drawn_inactive
    fi
    wl_msg "[con_id=$WL_CON]" focus >/dev/null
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
move_to "$second" 2
board_on "$second" 2 "$HARNESS_WORK/moved-2.png"
move_to HEADLESS-1 1
board_on HEADLESS-1 1 "$HARNESS_WORK/back-1.png"
same "$HARNESS_WORK/started-1.png" "$HARNESS_WORK/back-1.png" "moved back to scale 1 against as it started"
harness_stop_game

wl_msg focus output "$second" >/dev/null
wl_start_game
board_on "$second" 2 "$HARNESS_WORK/started-2.png"
same "$HARNESS_WORK/started-2.png" "$HARNESS_WORK/moved-2.png" "moved to scale 2 against started there"
