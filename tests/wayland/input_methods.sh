#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Keys through an input method on Wayland (the rows:
# tests/support/input_methods.sh): the methods and the game run as the
# session's user in the headless sway, keys come by evdev code from a virtual
# keyboard with a US keymap (wl-keys).
# Rows: none, ibus, fcitx5, fcitx5-wayland (IM_ROWS); the first gives the
# counters' looks that the others must show.
source "$(dirname "$0")/lib.sh"
# shellcheck source=keyboard.sh
source "$(dirname "$0")/keyboard.sh"
# shellcheck source=../support/input_methods.sh
source "$(dirname "$0")/../support/input_methods.sh"
for tool in ibus-daemon fcitx5 dbus-daemon dbus-send ss; do
    command -v "$tool" >/dev/null || harness_fail "$tool is not installed (scripts/install-deps)"
done
KB_TAB=15
wl_begin
wl_start_sway
trap 'status=$?; kb_close; im_stop; wl_cleanup "$status"' EXIT
kb_open us

# shellcheck disable=SC2034 # read by the shared rows
IM_AS=("${WL_AS[@]}" "${WL_ENV[@]}")
IM_ROOT=$WL_RUNTIME
im_start_game()
{
    wl_start_game "$@"
    harness_wait_for 10 "the first focus on Check6" wl_first_focus_marked
}
im_keys()
{
    local key codes=()
    for key in "$@"; do
        case $key in
        m) codes+=("${KB_LANES[5]}") ;;
        w) codes+=("${KB_LANES[0]}") ;;
        *) harness_fail "no key code for $key" ;;
        esac
    done
    kb_keys "${codes[@]}"
}
im_signature() { wl_signature "$@"; }
im_faces() { wl_faces "$@"; }
# "Via", through the tab order from Check6.
im_via() { kb_keys $KB_TAB $KB_TAB $KB_TAB $KB_TAB $KB_TAB $KB_TAB "$KB_SPACE"; }

im_run_rows none ibus fcitx5 fcitx5-wayland
