#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# At 192 dpi (200 %) in the prefix, the per-monitor DPI-aware game doubles its
# board: a 938x768 client area, with the lane colours exact.
source "$(dirname "$0")/lib.sh"
win_begin
# Windows keeps a window inside the screen: give the doubled board room.
E2E_SCREEN=1600x1200x24
win_start_prefix 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD 192
E2E_SCALE=2
win_start_game

read -r -a geometry <<<"$(e2e_geometry)"
[ "${geometry[2]}x${geometry[3]}" = 938x768 ] || harness_fail "client area at 192 dpi ${geometry[2]}x${geometry[3]}, not 938x768"
harness_expect_start_faces e2e_faces "at 192 dpi"

e2e_click_at "${BOARD_VIA[@]}"
lane_red_and_grey_seen()
{
    local faces
    faces=$(e2e_faces 1 2 3 4 5 6)
    grep -qx "$BOARD_LIT" <<<"$faces" && seen_red=1
    [ -n "${seen_red:-}" ] && grep -qx "$BOARD_IDLE" <<<"$(e2e_faces 1 2 3 4 5)"
}
seen_red=
harness_wait_for 30 "a lane exactly $BOARD_LIT and a lane exactly $BOARD_IDLE at 192 dpi" lane_red_and_grey_seen
harness_game_running || harness_fail "the game ended during play"
win_expect_quiet
