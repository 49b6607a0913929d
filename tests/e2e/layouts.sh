#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Keyboard layouts on X11 (the rows: tests/support/layouts.sh). Keys are sent
# by key code through XTEST (xtest-keycodes), on the layout set with
# setxkbmap; Caps Lock, where a row turns it on, changes nothing.
# Rows: LAYOUT CAPS W M OTHER_W OTHER_M in X key codes, "-" for none
# (QWERTY's places: W 25, Z 52, M 58, semicolon 47; Caps Lock 66).
source "$(dirname "$0")/lib.sh"
# shellcheck source=../support/layouts.sh
source "$(dirname "$0")/../support/layouts.sh"
[ -n "${XTEST_KEYCODES:-}" ] && [ -x "$XTEST_KEYCODES" ] || harness_fail "XTEST_KEYCODES is not an executable: ${XTEST_KEYCODES:-unset}"
CAPS_LOCK=66
e2e_begin
e2e_start_x

caps_lock_state() { xset q | sed -n 's/.*Caps Lock: *\([a-z]*\).*/\1/p'; }
layout_keys() { "$XTEST_KEYCODES" "$@"; }
layout_signature() { e2e_signature "$@"; }
layout_faces() { e2e_faces "$@"; }
layout_start()
{
    local layout=$1 caps=$2
    setxkbmap -layout "$layout"
    [ "$(caps_lock_state)" = "$caps" ] || layout_keys "$CAPS_LOCK"
    [ "$(caps_lock_state)" = "$caps" ] || harness_fail "Caps Lock is not $caps on the server"
    e2e_start_game
    e2e_point_at "${BOARD_REST[@]}"
    harness_wait_for 10 "the board to settle with the pointer in it" e2e_painted
}
layout_via()
{
    e2e_click_at "${BOARD_VIA[@]}"
    e2e_point_at "${BOARD_REST[@]}"
}

layouts_run \
    "us off 25 58 - -" \
    "it off 25 58 - -" \
    "de off 25 58 - -" \
    "fr off 52 47 25 58" \
    "us on 25 58 - -" \
    "fr on 52 47 25 58"
