#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Keys through an input method on X11 (the rows: tests/support/input_methods.sh):
# real key events through XTEST (xdotool) to the game that has the focus.
# Rows: none, ibus, fcitx5 (IM_ROWS); the first gives the counters' looks
# that the others must show.
source "$(dirname "$0")/lib.sh"
# shellcheck source=../support/input_methods.sh
source "$(dirname "$0")/../support/input_methods.sh"
e2e_begin
e2e_start_x
trap 'status=$?; im_stop; e2e_cleanup "$status"' EXIT

# shellcheck disable=SC2034 # read by the shared rows
IM_AS=(env)
IM_ROOT=$HARNESS_WORK
# With no window manager, focus that follows the pointer leaves Qt's window
# inactive, and an inactive window is no input method's client: the game is
# given the focus, as a desktop activates a window it opens.
im_start_game()
{
    e2e_start_game "$@"
    xdotool windowfocus --sync "$E2E_WINDOW"
    e2e_point_at "${BOARD_REST[@]}"
    harness_wait_for 10 "the board to settle with the pointer in it" e2e_painted
}
im_focus_again()
{
    xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ {print $4}')"
    xdotool windowfocus --sync "$E2E_WINDOW"
}
im_keys() { e2e_keys "$@"; }
im_signature() { e2e_signature "$@"; }
im_faces() { e2e_faces "$@"; }
im_via()
{
    e2e_click_at "${BOARD_VIA[@]}"
    e2e_point_at "${BOARD_REST[@]}"
}

im_run_rows none ibus fcitx5
