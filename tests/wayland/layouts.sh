#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Keyboard layouts on Wayland: the game goes by the character a key types, so
# under each layout the physical key that types m counts a miss on lane 6's
# light grey button before "Via", and the key that types w scores a hit on
# lane 1's red button after it, wherever those keys sit; a key at QWERTY's M
# or W place that types another character there (no lane's) counts nothing.
# Keys come by evdev code from a virtual keyboard whose keymap is the row's
# layout (wl-keys); Caps Lock, where a row turns it on, changes nothing.
#
# A row is LAYOUT CAPS W M OTHER_W OTHER_M: evdev key codes, "-" for none.
# (QWERTY's places: W 17, Z 44, M 50, semicolon 39.)
source "$(dirname "$0")/lib.sh"
# shellcheck source=keyboard.sh
source "$(dirname "$0")/keyboard.sh"
ROWS=(
    "us off 17 50 - -"
    "it off 17 50 - -"
    "de off 17 50 - -"
    "fr off 44 39 17 50"
    "us on 17 50 - -"
    "fr on 44 39 17 50"
)
[ -z "${LAYOUT_ROWS:-}" ] || mapfile -t ROWS <<<"$LAYOUT_ROWS"
KB_TAB=15
wl_begin
wl_start_sway

differs() { [ "$(wl_signature "${BOARD_LABEL1[@]}")" != "$1" ]; }
label2_settled_off()
{
    local a
    a=$(wl_signature "${BOARD_LABEL2[@]}") && [ "$a" != "$1" ] && sleep 0.15 \
        && [ "$(wl_signature "${BOARD_LABEL2[@]}")" = "$a" ]
}
lane1_is() { [ "$(wl_faces 1)" = "$1" ]; }
lane1_not_lit() { ! lane1_is "$BOARD_LIT"; }

# One row: sets `verdict` to "held", or to what went wrong.
row()
{
    local layout=$1 caps=$2 w=$3 m=$4 other_w=$5 other_m=$6
    local label1_start label2_start label2_one try
    kb_open "$layout"
    [ "$caps" = off ] || kb_keys "$KB_CAPS_LOCK"
    wl_start_game
    harness_wait_for 10 "the first focus on Check6" wl_first_focus_marked
    label1_start=$(wl_signature "${BOARD_LABEL1[@]}")
    label2_start=$(wl_signature "${BOARD_LABEL2[@]}")
    [ "$label1_start" = "$label2_start" ] || harness_fail "the two counters are not drawn alike at 0"

    # Before "Via": only lane 6 counts. The other key at M's place first, then
    # the key that types m: one miss, not two.
    [ "$other_m" = - ] || kb_keys "$other_m"
    kb_keys "$m"
    if ! harness_within 10 label2_settled_off "$label2_start"; then
        verdict="the key that types m (code $m) counted no miss"
        return 0
    fi
    label2_one=$(wl_signature "${BOARD_LABEL2[@]}")

    # "Via", through the tab order from Check6.
    kb_keys $KB_TAB $KB_TAB $KB_TAB $KB_TAB $KB_TAB $KB_TAB "$KB_SPACE"
    # The other key at W's place, pressed once lane 1 is seen red: no hit
    # however long the lane stays red.
    if [ "$other_w" != - ]; then
        harness_wait_for 10 "lane 1 red" lane1_is "$BOARD_LIT"
        kb_keys "$other_w"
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
        kb_keys "$w"
        harness_within 2 differs "$label1_start" && break
        harness_log "$layout: the key came after lane 1 had timed out (try $try)"
    done
    if ! differs "$label1_start"; then
        verdict="the key that types w (code $w) scored no hit on the red lane 1 in 5 tries"
    elif [ "$(wl_signature "${BOARD_LABEL1[@]}")" != "$label2_one" ]; then
        verdict="Label1 does not read as Label2 did after one miss (two misses before Via, or two hits?)"
    elif ! harness_game_running; then
        verdict="the game ended"
    elif [ -s "$HARNESS_WORK/game.err" ]; then
        verdict="stderr: $(head -c 300 "$HARNESS_WORK/game.err")"
    else
        verdict=held
    fi
}

failures=()
for entry in "${ROWS[@]}"; do
    # shellcheck disable=SC2086 # a row is its fields
    row $entry
    harness_stop_game
    harness_log "$entry: $verdict"
    [ "$verdict" = held ] || failures+=("$entry")
done
kb_close
[ "${#failures[@]}" = 0 ] || harness_fail "rows that did not hold: $(printf '[%s] ' "${failures[@]}")"
