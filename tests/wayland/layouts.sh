#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Keyboard layouts on Wayland (the rows: tests/support/layouts.sh). Keys come
# by evdev code from a virtual keyboard whose keymap is the row's layout
# (wl-keys); Caps Lock, where a row turns it on, changes nothing.
# Rows: LAYOUT CAPS W M OTHER_W OTHER_M in evdev key codes, "-" for none
# (QWERTY's places: W 17, Z 44, M 50, semicolon 39).
source "$(dirname "$0")/lib.sh"
# shellcheck source=keyboard.sh
source "$(dirname "$0")/keyboard.sh"
# shellcheck source=../support/layouts.sh
source "$(dirname "$0")/../support/layouts.sh"
KB_TAB=15
wl_begin
wl_start_sway

layout_keys() { kb_keys "$@"; }
layout_signature() { wl_signature "$@"; }
layout_faces() { wl_faces "$@"; }
layout_start()
{
    local layout=$1 caps=$2
    kb_open "$layout"
    [ "$caps" = off ] || kb_keys "$KB_CAPS_LOCK"
    wl_start_game
    harness_wait_for 10 "the first focus on Check6" wl_first_focus_marked
}
# "Via", through the tab order from Check6.
layout_via() { kb_keys $KB_TAB $KB_TAB $KB_TAB $KB_TAB $KB_TAB $KB_TAB "$KB_SPACE"; }

layouts_run \
    "us off 17 50 - -" \
    "it off 17 50 - -" \
    "de off 17 50 - -" \
    "fr off 44 39 17 50" \
    "us on 17 50 - -" \
    "fr on 44 39 17 50"
kb_close
