#!/usr/bin/env bash
# The lanes stand still until "Via"; after a real click on it, lane 1's button
# turns exactly red on its tenth tick and then exactly light grey.
source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_start_x
e2e_start_game

# Before "Via": watch all six faces for at least 1.5 s and three grabs; none may turn red.
until_ms=$(($(e2e_now_ms) + 1500))
grabs=0
while [ "$(e2e_now_ms)" -lt "$until_ms" ] || [ "$grabs" -lt 3 ]; do
    faces=$(e2e_faces 1 2 3 4 5 6)
    grep -qx "$E2E_LIT" <<<"$faces" && e2e_fail "a lane turned red before \"Via\": $(echo $faces)"
    grabs=$((grabs + 1))
done

e2e_point_at "${E2E_VIA[@]}"
# Taken before the click: the real click comes later, never earlier.
clicked_ms=$(e2e_now_ms)
xdotool click 1

# Ten ticks of 100 ms take a second: a grab that was over within 950 ms of
# the click must not show Command1 red. A slow machine only makes fewer
# grabs fall in that time, never a wrong one.
early_grabs=0
lit_ms=
deadline=$((clicked_ms + 30000))
while :; do
    face=$(e2e_faces 1)
    now=$(e2e_now_ms)
    if [ $((now - clicked_ms)) -lt 950 ]; then
        [ "$face" != "$E2E_LIT" ] || e2e_fail "Command1 red $((now - clicked_ms)) ms after the click, before its tenth tick"
        early_grabs=$((early_grabs + 1))
    elif [ "$face" = "$E2E_LIT" ]; then
        lit_ms=$now
        break
    fi
    [ "$now" -lt "$deadline" ] || e2e_fail "Command1 never showed exactly $E2E_LIT after \"Via\""
    sleep 0.02
done

# Once lit, the lane's time-out turns it exactly light grey.
lane1_is() { [ "$(e2e_faces 1)" = "$1" ]; }
e2e_wait_for 30 "Command1 exactly $E2E_IDLE after red" lane1_is "$E2E_IDLE"
idle_ms=$(e2e_now_ms)

e2e_log "Command1 seen red $((lit_ms - clicked_ms)) ms after the click and light grey $((idle_ms - lit_ms)) ms later;" \
    "$early_grabs grabs within the first 950 ms"
e2e_game_running || e2e_fail "the game ended during play"
