#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The board on an output at scale 2: the same 469x384 logical window, drawn
# by the game itself into 938x768 buffers at buffer scale 2 (as Wayland's
# protocol log shows), and exactly the same colours on screen.
source "$(dirname "$0")/lib.sh"
wl_begin
wl_start_sway 2
# The client side of the protocol, logged by libwayland on stderr.
wl_start_game WAYLAND_DEBUG=client

read -r -a geometry <<<"$WL_GEOMETRY"
[ "${geometry[2]}x${geometry[3]}" = 469x384 ] || harness_fail "logical client area ${geometry[2]}x${geometry[3]}, not 469x384"
log=$HARNESS_WORK/game.err
grep -Eq 'wl_surface@[0-9]+\.set_buffer_scale\(2\)' "$log" || harness_fail "the game set no buffer scale of 2"
buffers=$(grep -Eo 'create_buffer\(new id wl_buffer@[0-9]+, [0-9]+, [0-9]+, [0-9]+' "$log" \
    | awk -F', ' '{print $3 "x" $4}' | sort -u)
[ "$buffers" = 938x768 ] || harness_fail "the game's buffers are ${buffers//$'\n'/ }, not 938x768 alone"
size=$(wl_grab | identify -format '%wx%h' png:-)
[ "$size" = 938x768 ] || harness_fail "the board grabbed at scale 2 is $size, not 938x768"

harness_expect_start_faces wl_faces "at scale 2"

wl_keys "${wl_tabs_to_via[@]}" -k space
lane1_is() { [ "$(wl_faces 1)" = "$1" ]; }
harness_wait_for 20 "Command1 exactly $BOARD_LIT at scale 2" lane1_is "$BOARD_LIT"
harness_wait_for 20 "Command1 exactly $BOARD_IDLE at scale 2" lane1_is "$BOARD_IDLE"
harness_game_running || harness_fail "the game ended during play"
