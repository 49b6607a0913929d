#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The lanes stand still until "Via"; after a real click on it, lane 1's button
# turns exactly red on its tenth tick and then exactly light grey.
source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_start_x
e2e_start_game

harness_expect_no_lane_lit e2e_faces

e2e_point_at "${BOARD_VIA[@]}"
# Taken before the click: the real click comes later, never earlier.
clicked_ms=$(harness_now_ms)
xdotool click 1

# Ten ticks of 100 ms take a second: a grab that was over within 950 ms of
# the click must not show Command1 red. A slow machine only makes fewer
# grabs fall in that time, never a wrong one.
early_grabs=0
lit_ms=
deadline=$((clicked_ms + $(harness_allow 30) * 1000))
while :; do
    face=$(e2e_faces 1)
    now=$(harness_now_ms)
    if [ $((now - clicked_ms)) -lt 950 ]; then
        [ "$face" != "$BOARD_LIT" ] || harness_fail "Command1 red $((now - clicked_ms)) ms after the click, before its tenth tick"
        early_grabs=$((early_grabs + 1))
    elif [ "$face" = "$BOARD_LIT" ]; then
        lit_ms=$now
        break
    fi
    [ "$now" -lt "$deadline" ] || harness_fail "Command1 never showed exactly $BOARD_LIT after \"Via\""
    sleep 0.02
done

# Once lit, the lane's time-out turns it exactly light grey.
lane1_is() { [ "$(e2e_faces 1)" = "$1" ]; }
harness_wait_for 30 "Command1 exactly $BOARD_IDLE after red" lane1_is "$BOARD_IDLE"
idle_ms=$(harness_now_ms)

harness_log "Command1 seen red $((lit_ms - clicked_ms)) ms after the click and light grey $((idle_ms - lit_ms)) ms later;" \
    "$early_grabs grabs within the first 950 ms"
harness_game_running || harness_fail "the game ended during play"
