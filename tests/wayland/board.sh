#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The board as it opens in a Wayland session: a native xdg_shell window with
# the program's app_id and the title "Form1", a 469x384 client area, the
# starting colours of the lane buttons, and the first focus on Check6 (marked
# without a Tab; Space toggles it).
source "$(dirname "$0")/lib.sh"
wl_begin
wl_start_sway
wl_start_game

board=$(wl_board)
shell=$(jq -r .shell <<<"$board")
app_id=$(jq -r .app_id <<<"$board")
[ "$shell" = xdg_shell ] || harness_fail "the board is a $shell window, not a native xdg_shell one"
[ "$app_id" = "$WL_APP_ID" ] || harness_fail "the board's app_id is '$app_id', not $WL_APP_ID"
read -r -a geometry <<<"$WL_GEOMETRY"
[ "${geometry[2]}x${geometry[3]}" = 469x384 ] || harness_fail "client area ${geometry[2]}x${geometry[3]}, not 469x384"
# The window geometry the game itself declares (xdg_surface), the same size.
declared=$(jq -r '"\(.geometry.width)x\(.geometry.height)"' <<<"$board")
[ "$declared" = 469x384 ] || harness_fail "the game declares a ${declared} window, not 469x384"
[ "$(wl_windows | wc -l)" -eq 1 ] || harness_fail "the game opened more than one window: $(wl_windows | jq -r .name)"

harness_expect_start_faces wl_faces

# The seat has a keyboard, so the board is the active window: Check6 wears the
# style's focus mark and so differs from Check5, its unfocused twin.
harness_wait_for 10 "a focus mark on Check6 without any Tab" wl_first_focus_marked

check6_start=$(wl_signature "${BOARD_CHECK6[@]}")
wl_keys -k space
check6_toggled() { [ "$(wl_signature "${BOARD_CHECK6[@]}")" != "$check6_start" ]; }
harness_wait_for 10 "Space to change Check6's box" check6_toggled
wl_keys -k space
check6_back() { [ "$(wl_signature "${BOARD_CHECK6[@]}")" = "$check6_start" ]; }
harness_wait_for 10 "a second Space to restore Check6's box" check6_back
harness_game_running || harness_fail "the game ended"
[ ! -s "$HARNESS_WORK/game.err" ] || harness_fail "the game wrote on stderr: $(cat "$HARNESS_WORK/game.err")"
