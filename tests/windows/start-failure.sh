#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# A start that fails, and a run-time error, as a player who starts the game
# from the desktop meets them: the portable zip's folder under Wine, the game
# run with no standard error (as Explorer starts it). Each row: what is
# changed; then exactly one message box is open, ours, titled "Riflessi",
# with the text that says what is wrong; it is answered, and the program
# ends with status 1. A setting that Qt copes with opens the board instead.
# The boxes are read from inside the prefix by read-boxes (their title and
# the text of their static controls, as Windows shows them).
#
# Usage: start-failure.sh CMAKE ZIP RUNTIME_ERROR_EXE READ_BOXES_EXE AS_USER_EXE
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
cmake=$1 zip=$2 runtime_error=$3 read_boxes=$4 as_user=$5

win_work start-failure
win_start_prefix
mkdir "$HARNESS_WORK/zip"
(cd "$HARNESS_WORK/zip" && "$cmake" -E tar xf "$zip") || harness_fail "could not unpack $zip"
portable=("$HARNESS_WORK"/zip/*)
[ -f "${portable[0]}/platforms/qwindows.dll" ] || harness_fail "the zip has no platforms/qwindows.dll"
mkdir "$HARNESS_WORK/empty"
empty="Z:${HARNESS_WORK//\//\\}\\empty"

boxes() { timeout 60 wine "$read_boxes" "$@" 2>/dev/null | tr -d '\r'; }
box_open() { BOXES=$(boxes) && [ -n "$BOXES" ]; }
no_box() { [ -z "$(boxes)" ]; }

# Starts PROGRAM in FOLDER with no standard handles at all (as-user /nostd:
# a shell's closed stderr still gives a Wine program a handle), and extra
# environment settings, Wine handing WINEQT_* to it as QT_*.
start_from_desktop()
{
    local folder=$1 program=$2
    shift 2
    harness_launch_game env -u QT_QPA_PLATFORM -u QT_PLUGIN_PATH -u WINEPATH "$@" \
        wine "$as_user" /nostd "$(winepath -w "$folder/$program" 2>/dev/null | tr -d '\r')"
}

# run_row NAME FOLDER PROGRAM EXPECTED_TEXT... [-- NAME=VALUE...]
run_row()
{
    local name=$1 folder=$2 program=$3 text
    shift 3
    local texts=() settings=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do texts+=("$1"); shift; done
    [ $# -eq 0 ] || { shift; settings=("$@"); }
    harness_log "$name"
    start_from_desktop "$folder" "$program" "${settings[@]}"
    harness_wait_for 90 "$name: a message box" box_open
    [ "$(wc -l <<<"$BOXES")" -eq 1 ] || harness_fail "$name: more than one box: $BOXES"
    [ "${BOXES%%$'\t'*}" = Riflessi ] || harness_fail "$name: the box is not ours: $BOXES"
    for text in "${texts[@]}"; do
        [[ $BOXES == *"$text"* ]] || harness_fail "$name: the box does not say \"$text\": $BOXES"
    done
    boxes answer >/dev/null
    harness_wait_game_exit 60
    [ "$HARNESS_GAME_STATUS" -eq 1 ] || harness_fail "$name: status $HARNESS_GAME_STATUS, not 1"
    wineserver --wait
}

# A copy of the folder for each kind of damage.
without_plugin=$HARNESS_WORK/without-plugin
cp -a "${portable[0]}" "$without_plugin"
rm "$without_plugin/platforms/qwindows.dll"
cp "$runtime_error" "${portable[0]}/"

missing='manca un file del gioco'
run_row "the platform plugin removed" "$without_plugin" riflessi.exe \
    "$missing" 'platforms\qwindows.dll' 'Installa di nuovo'
run_row "the platform plugin removed, QT_QPA_PLATFORM_PLUGIN_PATH an empty folder" \
    "$without_plugin" riflessi.exe "$missing" 'platforms\qwindows.dll' \
    -- WINEQT_QPA_PLATFORM_PLUGIN_PATH="$empty"
run_row "QT_QPA_PLATFORM naming a platform the game lacks" "${portable[0]}" riflessi.exe \
    'QT_QPA_PLATFORM=xcb' "variabili d'ambiente" -- WINEQT_QPA_PLATFORM=xcb
run_row "a run-time error" "${portable[0]}" "$(basename "$runtime_error")" \
    'Riflessi si è fermato per un errore.' 'Il gioco ora si chiude.'

# Qt looks in the folder QT_QPA_PLATFORM_PLUGIN_PATH names, then in its own:
# an empty one stops nothing, and no box comes in the board's way.
harness_log "QT_QPA_PLATFORM_PLUGIN_PATH an empty folder, the plugin there"
start_from_desktop "${portable[0]}" riflessi.exe WINEQT_QPA_PLATFORM_PLUGIN_PATH="$empty"
harness_wait_for 90 'the window "Form1"' e2e_find_form1
no_box || harness_fail "a box beside the board: $(boxes)"
xdotool windowfocus --sync "$E2E_WINDOW" key alt+F4
harness_wait_game_exit 30
[ "$HARNESS_GAME_STATUS" -eq 0 ] || harness_fail "the board closed with status $HARNESS_GAME_STATUS, not 0"
