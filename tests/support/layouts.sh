# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# shellcheck shell=bash

# The rows of the keyboard-layout tests, the same on X11 and on Wayland: under
# each layout the physical key that types m counts a miss on lane 6's light
# grey button before "Via", and the key that types w scores a hit on lane 1's
# red button after it, wherever those keys sit; a key at QWERTY's M or W place
# that types another character there (no lane's) counts nothing.
#
# The suite's script says how keys go in and how the board is read:
#   layout_keys CODE...       presses and releases the keys of those codes
#   layout_signature RECT...  the signature of the board's pixels in RECT
#   layout_faces LANE...      the lanes' faces
#   layout_start LAYOUT CAPS  starts the game under LAYOUT with Caps Lock CAPS
#                             (on or off), drawn and settled
#   layout_via                presses "Via"
# then calls layouts_run with its rows, LAYOUT CAPS W M OTHER_W OTHER_M (key
# codes, "-" for none), or those of LAYOUT_ROWS, one a line.

differs() { [ "$(layout_signature "${BOARD_LABEL1[@]}")" != "$1" ]; }
label2_settled_off()
{
    local a
    a=$(layout_signature "${BOARD_LABEL2[@]}") && [ "$a" != "$1" ] && sleep 0.15 \
        && [ "$(layout_signature "${BOARD_LABEL2[@]}")" = "$a" ]
}
lane1_is() { [ "$(layout_faces 1)" = "$1" ]; }
lane1_not_lit() { ! lane1_is "$BOARD_LIT"; }

# One row: sets `verdict` to "held", or to what went wrong.
layouts_row()
{
    local layout=$1 caps=$2 w=$3 m=$4 other_w=$5 other_m=$6
    local label1_start label2_start label2_one try
    layout_start "$layout" "$caps"
    label1_start=$(layout_signature "${BOARD_LABEL1[@]}")
    label2_start=$(layout_signature "${BOARD_LABEL2[@]}")
    [ "$label1_start" = "$label2_start" ] || harness_fail "the two counters are not drawn alike at 0"

    # Before "Via": only lane 6 counts. The other key at M's place first, then
    # the key that types m: one miss, not two.
    [ "$other_m" = - ] || layout_keys "$other_m"
    layout_keys "$m"
    if ! harness_within 10 label2_settled_off "$label2_start"; then
        verdict="the key that types m (code $m) counted no miss"
        return 0
    fi
    label2_one=$(layout_signature "${BOARD_LABEL2[@]}")

    layout_via
    # The other key at W's place, pressed once lane 1 is seen red: no hit
    # however long the lane stays red.
    if [ "$other_w" != - ]; then
        harness_wait_for 10 "lane 1 red" lane1_is "$BOARD_LIT"
        layout_keys "$other_w"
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
        layout_keys "$w"
        harness_within 2 differs "$label1_start" && break
        harness_log "$layout: the key came after lane 1 had timed out (try $try)"
    done
    if ! differs "$label1_start"; then
        verdict="the key that types w (code $w) scored no hit on the red lane 1 in 5 tries"
    elif [ "$(layout_signature "${BOARD_LABEL1[@]}")" != "$label2_one" ]; then
        verdict="Label1 does not read as Label2 did after one miss (two misses before Via, or two hits?)"
    elif ! harness_game_running; then
        verdict="the game ended"
    elif [ -s "$HARNESS_WORK/game.err" ]; then
        verdict="stderr: $(head -c 300 "$HARNESS_WORK/game.err")"
    else
        verdict=held
    fi
}

# Plays every row, each in a game of its own; fails the test naming the rows
# that did not hold.
layouts_run()
{
    local rows=("$@") entry verdict failures=()
    [ -z "${LAYOUT_ROWS:-}" ] || mapfile -t rows <<<"$LAYOUT_ROWS"
    for entry in "${rows[@]}"; do
        # shellcheck disable=SC2086 # a row is its fields
        layouts_row $entry
        harness_stop_game
        harness_log "$entry: $verdict"
        [ "$verdict" = held ] || failures+=("$entry")
    done
    [ "${#failures[@]}" = 0 ] || harness_fail "rows that did not hold: $(printf '[%s] ' "${failures[@]}")"
}
