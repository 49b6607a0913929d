#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The verdict box of a native Wayland window under each desktop's platform
# theme (chosen by XDG_CURRENT_DESKTOP, or none): the lanes' keys, in either
# case, leave it open; then Space on OK ends the game with status 0.
#
# Keys reach the box in order, from one virtual keyboard (wl-keys). Space's
# press alone pushes OK down, which changes the box: once it has, every lane
# key before it has been handled and the box is still open; Space's release
# then answers OK.
# VERDICT_KEYS_DESKTOPS: the rows (default: GNOME KDE none).
source "$(dirname "$0")/lib.sh"
# shellcheck source=keyboard.sh
source "$(dirname "$0")/keyboard.sh"
VERDICT_KEYS_DESKTOPS=${VERDICT_KEYS_DESKTOPS:-GNOME KDE none}
wl_begin
wl_start_sway
kb_open us

box_grab()
{
    local area
    read -r -a area <<<"$(wl_geometry "$1")"
    wl_as grim -g "${area[0]},${area[1]} ${area[2]}x${area[3]}" -t png - | convert png:- -format '%#' info:
}
box_shown() { wl_windows | jq -c 'select(.name != "Form1")'; }
box_settled() { local a; a=$(box_grab "$1") && sleep 0.15 && [ "$a" = "$(box_grab "$1")" ]; }

# One row: sets `verdict` to "held", or to what went wrong.
row()
{
    local desktop=$1 value=$1 box before
    [ "$desktop" != none ] || value=
    wl_start_game XDG_CURRENT_DESKTOP="$value"
    label2_start=$(wl_signature "${BOARD_LABEL2[@]}")
    wl_keys "$(printf 'm%.0s' $(seq 100))"
    label2_changed() { [ "$(wl_signature "${BOARD_LABEL2[@]}")" != "$label2_start" ]; }
    harness_wait_for 10 "Label2 to count the misses" label2_changed
    wl_keys "${wl_tabs_to_via[@]}" -k space
    harness_wait_for 30 "the verdict box" eval 'box=$(box_shown) && [ -n "$box" ]'
    [ "$(jq -r .focused <<<"$box")" = true ] || harness_fail "the verdict box does not have the focus"
    harness_wait_for 10 "the box to settle" box_settled "$box"
    before=$(box_grab "$box")

    kb_keys "${KB_LANES[@]}" "+$KB_SHIFT" "${KB_LANES[@]}" "-$KB_SHIFT" "+$KB_SPACE"
    pushed() { ! harness_game_running || [ "$(box_grab "$box")" != "$before" ]; }
    harness_wait_for 10 "Space to push OK" pushed
    if ! harness_game_running; then
        verdict="a lane key ended the game with status $(cat "$HARNESS_WORK/game.status")"
    elif [ -z "$(box_shown)" ]; then
        verdict="a lane key closed the box"
    else
        kb_keys "-$KB_SPACE"
        harness_wait_game_exit 20
        verdict=held
        [ "$HARNESS_GAME_STATUS" = 0 ] || verdict="exit status $HARNESS_GAME_STATUS after OK, not 0"
        [ ! -s "$HARNESS_WORK/game.err" ] || verdict+="; stderr: $(head -c 300 "$HARNESS_WORK/game.err")"
    fi
    harness_stop_game
    kb_keys "-$KB_SPACE"
}

failures=()
for desktop in $VERDICT_KEYS_DESKTOPS; do
    row "$desktop"
    harness_log "$desktop: $verdict"
    [ "$verdict" = held ] || failures+=("$desktop")
done
[ "${#failures[@]}" = 0 ] || harness_fail "desktops where the box did not hold: ${failures[*]}"
