#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The board as it opens: its size, the starting colours of the lane buttons,
# the first focus on Check6 (marked without a Tab; real Space toggles it), Enter on a check box,
# and the same board at scale factor 2.
source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_start_x
e2e_start_game

read -r -a geometry <<<"$(e2e_geometry)"
[ "${geometry[2]}x${geometry[3]}" = 469x384 ] || harness_fail "client area ${geometry[2]}x${geometry[3]}, not 469x384"

harness_expect_start_faces e2e_faces

# The first focus is visible from the first frame: once the window has the X
# input focus (Qt draws no focus for an inactive window), Check6 wears the
# style's focus mark and so differs from Check5, its unfocused twin.
xdotool windowfocus --sync "$E2E_WINDOW"
check6_marked() { [ "$(e2e_signature "${BOARD_CHECK6[@]}")" != "$(e2e_signature "${BOARD_CHECK5[@]}")" ]; }
harness_wait_for 10 "a focus mark on Check6 without any Tab" check6_marked

# Focus follows the pointer: bring it onto bare frame, then let the window settle.
e2e_point_at "${BOARD_REST[@]}"
harness_wait_for 10 "the board to settle with the pointer in it" e2e_painted

region() { e2e_signature "$@"; }
check6_start=$(region "${BOARD_CHECK6[@]}")
e2e_keys space
check6_toggled() { [ "$(region "${BOARD_CHECK6[@]}")" != "$check6_start" ]; }
harness_wait_for 10 "Space to change Check6's box" check6_toggled
e2e_keys space
check6_back() { [ "$(region "${BOARD_CHECK6[@]}")" = "$check6_start" ]; }
harness_wait_for 10 "a second Space to restore Check6's box" check6_back

# Enter with the focus on a check box clicks the default button, Command1,
# which has no handler: nothing else on the board changes.
harness_wait_for 10 "the board to settle" e2e_painted
outside_command1()
{
    local w h
    w=$(e2e_client_width)
    h=$(e2e_client_height)
    # Everything above, below and beside Command1's rectangle.
    echo "$(region 0 0 "$w" "${BOARD_COMMAND1[1]}")" \
        "$(region 0 $((BOARD_COMMAND1[1] + BOARD_COMMAND1[3])) "$w" $((h - BOARD_COMMAND1[1] - BOARD_COMMAND1[3])))" \
        "$(region 0 "${BOARD_COMMAND1[1]}" "${BOARD_COMMAND1[0]}" "${BOARD_COMMAND1[3]}")" \
        "$(region $((BOARD_COMMAND1[0] + BOARD_COMMAND1[2])) "${BOARD_COMMAND1[1]}" $((w - BOARD_COMMAND1[0] - BOARD_COMMAND1[2])) "${BOARD_COMMAND1[3]}")"
}
board_before=$(outside_command1)
label1_before=$(region "${BOARD_LABEL1[@]}")
label2_before=$(region "${BOARD_LABEL2[@]}")
e2e_keys Return
# X delivers keys in order: once two Spaces after Enter have shown their
# effect, Enter has been handled too.
e2e_keys space
harness_wait_for 10 "Space after Enter to change Check6's box" check6_toggled
e2e_keys space
harness_wait_for 10 "a second Space after Enter to restore Check6's box" check6_back
harness_wait_for 10 "the board to settle after Enter" e2e_painted
[ "$(region "${BOARD_LABEL1[@]}")" = "$label1_before" ] || harness_fail "Enter changed Label1"
[ "$(region "${BOARD_LABEL2[@]}")" = "$label2_before" ] || harness_fail "Enter changed Label2"
[ "$(outside_command1)" = "$board_before" ] || harness_fail "Enter changed the board outside Command1"
harness_game_running || harness_fail "the game ended on Enter"

# Twice the scale: twice the client area, Command6 still exactly light grey.
harness_stop_game
E2E_SCALE=2
e2e_start_game QT_SCALE_FACTOR=2
read -r -a geometry <<<"$(e2e_geometry)"
[ "${geometry[2]}x${geometry[3]}" = 938x768 ] || harness_fail "client area at scale 2 ${geometry[2]}x${geometry[3]}, not 938x768"
face6=$(e2e_faces 6)
[ "$face6" = "$BOARD_IDLE" ] || harness_fail "Command6 face at scale 2 $face6, not $BOARD_IDLE"
