#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The board as Windows opens it, under Wine: the window "Form1" with a 469x384
# client area, the lane buttons' start colours, and the first focus on Check6
# marked without any Tab.
source "$(dirname "$0")/lib.sh"
win_begin
win_start_prefix
win_start_game

read -r -a geometry <<<"$(e2e_geometry)"
[ "${geometry[2]}x${geometry[3]}" = 469x384 ] || harness_fail "client area ${geometry[2]}x${geometry[3]}, not 469x384"
[ "$(xdotool getwindowname "$E2E_WINDOW")" = Form1 ] || harness_fail "title \"$(xdotool getwindowname "$E2E_WINDOW")\", not Form1"

harness_expect_start_faces e2e_faces

# Qt draws the focus mark in an active window: once the window has the input
# focus, Check6 differs from Check5, its unfocused twin.
win_focus_board
check6_marked() { [ "$(e2e_signature "${BOARD_CHECK6[@]}")" != "$(e2e_signature "${BOARD_CHECK5[@]}")" ]; }
harness_wait_for 10 "a focus mark on Check6 without any Tab" check6_marked
harness_game_running || harness_fail "the game ended"
win_expect_quiet
