#!/usr/bin/env bash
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
# Each lane: 0 until seen exactly red, 1 until then seen exactly light grey, 2 when done.
state=(- 0 0 0 0 0 0)
seen=(- '' '' '' '' '' '')
deadline=$((via_ms + 30000))
while :; do
    mapfile -t faces < <(e2e_faces 1 2 3 4 5 6)
    now=$(harness_now_ms)
    done_lanes=0
    for lane in 1 2 3 4 5 6; do
        face=${faces[lane - 1]}
        if [ "${state[lane]}" -eq 0 ] && [ "$face" = "$BOARD_LIT" ]; then
            state[lane]=1
            seen[lane]="red at $((now - via_ms)) ms"
        elif [ "${state[lane]}" -eq 1 ] && [ "$face" = "$BOARD_IDLE" ]; then
            state[lane]=2
            seen[lane]+=", light grey at $((now - via_ms)) ms"
        fi
        [ "${state[lane]}" -eq 2 ] && done_lanes=$((done_lanes + 1))
    done
    [ "$done_lanes" -eq 6 ] && break
    if [ "$now" -ge "$deadline" ]; then
        for lane in 1 2 3 4 5 6; do
            harness_log "Command$lane: state ${state[lane]} ${seen[lane]} (now ${faces[lane - 1]})"
        done
        harness_fail "not every lane was seen exactly $BOARD_LIT and then exactly $BOARD_IDLE within 30 s of \"Via\""
    fi
done
for lane in 1 2 3 4 5 6; do
    harness_log "Command$lane: ${seen[lane]} after Via"
done
harness_game_running || harness_fail "the game ended during play"
win_expect_quiet
