#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Keyboard layouts on X11: the game goes by the character a key types, so
# under each layout the physical key that types m counts a miss on lane 6's
# light grey button before "Via", and the key that types w scores a hit on
# lane 1's red button after it, wherever those keys sit; a key at QWERTY's M
# or W place that types another character there (no lane's) counts nothing.
# Keys are sent by key code through XTEST (xtest-keycodes), on the layout set
# with setxkbmap; Caps Lock, where a row turns it on, changes nothing.
#
# A row is LAYOUT CAPS W M OTHER_W OTHER_M: X key codes, "-" for none.
# (QWERTY's places: W 25, Z 52, M 58, semicolon 47; Caps Lock 66.)
source "$(dirname "$0")/lib.sh"
[ -n "${XTEST_KEYCODES:-}" ] && [ -x "$XTEST_KEYCODES" ] || harness_fail "XTEST_KEYCODES is not an executable: ${XTEST_KEYCODES:-unset}"
ROWS=(
    "us off 25 58 - -"
    "it off 25 58 - -"
    "de off 25 58 - -"
    "fr off 52 47 25 58"
    "us on 25 58 - -"
    "fr on 52 47 25 58"
)
[ -z "${LAYOUT_ROWS:-}" ] || mapfile -t ROWS <<<"$LAYOUT_ROWS"
CAPS_LOCK=66
e2e_begin
e2e_start_x

keycodes() { "$XTEST_KEYCODES" "$@"; }
caps_lock_state() { xset q | sed -n 's/.*Caps Lock: *\([a-z]*\).*/\1/p'; }
differs() { [ "$(e2e_signature "${BOARD_LABEL1[@]}")" != "$1" ]; }
label2_settled_off()
{
    local a
    a=$(e2e_signature "${BOARD_LABEL2[@]}") && [ "$a" != "$1" ] && sleep 0.15 \
        && [ "$(e2e_signature "${BOARD_LABEL2[@]}")" = "$a" ]
}
lane1_is() { [ "$(e2e_faces 1)" = "$1" ]; }
lane1_not_lit() { ! lane1_is "$BOARD_LIT"; }

# One row: sets `verdict` to "held", or to what went wrong.
row()
{
    local layout=$1 caps=$2 w=$3 m=$4 other_w=$5 other_m=$6
    local label1_start label2_start label2_one try
    setxkbmap -layout "$layout"
    [ "$(caps_lock_state)" = "$caps" ] || keycodes "$CAPS_LOCK"
    [ "$(caps_lock_state)" = "$caps" ] || harness_fail "Caps Lock is not $caps on the server"
    e2e_start_game
    e2e_point_at "${BOARD_REST[@]}"
    harness_wait_for 10 "the board to settle with the pointer in it" e2e_painted
    label1_start=$(e2e_signature "${BOARD_LABEL1[@]}")
    label2_start=$(e2e_signature "${BOARD_LABEL2[@]}")
    [ "$label1_start" = "$label2_start" ] || harness_fail "the two counters are not drawn alike at 0"

    # Before "Via": only lane 6 counts. The other key at M's place first, then
    # the key that types m: one miss, not two.
    [ "$other_m" = - ] || keycodes "$other_m"
    keycodes "$m"
    if ! harness_within 10 label2_settled_off "$label2_start"; then
        verdict="the key that types m (code $m) counted no miss"
        return 0
    fi
    label2_one=$(e2e_signature "${BOARD_LABEL2[@]}")

    e2e_click_at "${BOARD_VIA[@]}"
    e2e_point_at "${BOARD_REST[@]}"
    # The other key at W's place, pressed once lane 1 is seen red: no hit
    # however long the lane stays red.
    if [ "$other_w" != - ]; then
        harness_wait_for 10 "lane 1 red" lane1_is "$BOARD_LIT"
        keycodes "$other_w"
        harness_wait_for 5 "lane 1 to leave red" lane1_not_lit
        if differs "$label1_start"; then
            verdict="the key at W's place (code $other_w) scored a hit"
            return 0
        fi
    fi
    # The key that types w, pressed once lane 1 is seen red; one that came
    # after the lane timed out is a miss, and the lane lights again later.
    for try in 1 2 3 4 5; do
        harness_wait_for 10 "lane 1 red" lane1_is "$BOARD_LIT"
        keycodes "$w"
        harness_within 2 differs "$label1_start" && break
        harness_log "$layout: the key came after lane 1 had timed out (try $try)"
    done
    if ! differs "$label1_start"; then
        verdict="the key that types w (code $w) scored no hit on the red lane 1 in 5 tries"
    elif [ "$(e2e_signature "${BOARD_LABEL1[@]}")" != "$label2_one" ]; then
        verdict="Label1 does not read as Label2 did after one miss (two misses before Via, or two hits?)"
    elif ! harness_game_running; then
        verdict="the game ended"
    elif [ -s "$HARNESS_WORK/game.err" ]; then
        verdict="stderr: $(head -c 300 "$HARNESS_WORK/game.err")"
    else
        verdict=held
    fi
    harness_stop_game
}

failures=()
for entry in "${ROWS[@]}"; do
    # shellcheck disable=SC2086 # a row is its fields
    row $entry
    harness_stop_game
    harness_log "$entry: $verdict"
    [ "$verdict" = held ] || failures+=("$entry")
done
[ "${#failures[@]}" = 0 ] || harness_fail "rows that did not hold: $(printf '[%s] ' "${failures[@]}")"
