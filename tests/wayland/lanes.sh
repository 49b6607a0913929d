#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The lanes stand still until "Via"; after it (reached with Tab, pressed with
# Space), every lane's button turns exactly red and then, on its time-out,
# exactly light grey.
source "$(dirname "$0")/lib.sh"
wl_begin
wl_start_sway
wl_start_game

harness_expect_no_lane_lit wl_faces

wl_keys "${wl_tabs_to_via[@]}" -k space
via_ms=$(harness_now_ms)
harness_expect_every_lane_lit_then_idle wl_faces "$via_ms" 20
harness_game_running || harness_fail "the game ended during play"
[ ! -s "$HARNESS_WORK/game.err" ] || harness_fail "the game wrote on stderr: $(cat "$HARNESS_WORK/game.err")"
