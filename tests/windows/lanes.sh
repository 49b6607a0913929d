#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The lanes stand still until "Via"; after a real click on it, every lane's
# button turns exactly red and then, on its time-out, exactly light grey,
# each on the Windows clock.
source "$(dirname "$0")/lib.sh"
win_begin
win_start_prefix
win_start_game

harness_expect_no_lane_lit e2e_faces

e2e_click_at "${BOARD_VIA[@]}"
via_ms=$(harness_now_ms)
harness_expect_every_lane_lit_then_idle e2e_faces "$via_ms" 30
harness_game_running || harness_fail "the game ended during play"
win_expect_quiet
