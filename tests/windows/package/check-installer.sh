#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The installer under Wine, run as a user would, in one prefix:
#  1. a silent install (/S): the program's files, the Start-menu shortcut and
#     the uninstall key are in place and the installed game opens its window;
#     a silent uninstall through the key's QuietUninstallString, as winget
#     runs it (Settings and Control Panel run UninstallString, the wizard):
#     none of them is left;
#  2. an upgrade: an earlier version A, made from this build's script with
#     one more file and a plugin, then this installer over it: the folder
#     holds exactly this version's files;
#  3. a reinstall over a damaged install repairs it;
#  4. with the installed game running, a silent install and a silent
#     uninstall run in place change nothing and end with status 3; in the
#     installer's and the uninstaller's wizards, Cancel in the box that asks
#     to close the game changes nothing, and Retry asks again until the game
#     is closed, then installs; while the installer's box is up, a second
#     installer or an uninstaller ends at once with status 7;
#  5. an install into another folder removes the earlier one, and so does
#     the next install back into the usual folder: no orphaned copy;
#  6. the uninstall after those upgrades leaves nothing.
# Usage: check-installer.sh CMAKE SETUP_EXE ZIP VERSION MANIFEST_PROBE
#                           MAKENSIS INSTALLER_NSI NSIS_FILES_CMAKE
set -euo pipefail
cmake=$1 setup=$(realpath "$2") zip=$(realpath "$3") version=$4 probe=$5
makensis=$6 nsi=$7 nsis_files=$8
# shellcheck source=installer-lib.sh
source "$(dirname "$0")/installer-lib.sh"

[ -f "$setup" ] || harness_fail "no installer $setup"
[ -f "$zip" ] || harness_fail "no zip $zip"
installer_begin "$cmake" "$zip"

# --- 1. Install, play, uninstall -------------------------------------------
install_silently "$setup"
wineserver --wait
expect_installed "$programs"

# The installed game's manifest as Windows reads it when the game starts:
# per-monitor DPI awareness version 2, which Qt then finds already set, and
# no elevation.
manifest=$(wine "$probe" "$programs\riflessi.exe" 2>&1 | tr -d '\r') \
    || harness_fail "Windows reads no manifest from the installed game: $manifest"
expected_manifest='dpiAwareness=PerMonitorV2
dpiAware=true/pm
runLevel=asInvoker
uiAccess=0'
[ "$manifest" = "$expected_manifest" ] \
    || harness_fail "the installed game's manifest reads"$'\n'"$manifest"$'\n'"not"$'\n'"$expected_manifest"

start_installed_game
close_installed_game

expect_quiet_uninstall 0
wineserver --wait
expect_nothing_left
echo "installed, played, uninstalled"

# --- 2. Upgrade from an earlier version --------------------------------------
# Version A: this build's script and files, an older version number, and two
# files that this version does not ship: a plugin where Qt would load it, and
# a file in the top folder. zlib, for speed: the compressor is not under test.
stage_a="$HARNESS_WORK/stage-a"
cp -a "${portable[0]}" "$stage_a"
echo "a plugin of version A" >"$stage_a/platforms/qold.dll"
echo "a file of version A" >"$stage_a/readme-a.txt"
"$cmake" -DSTAGE_DIR="$stage_a" -DOUTPUT="$HARNESS_WORK/files-a.nsh" -P "$nsis_files" >&2 \
    || harness_fail "could not list version A's files"
setup_a="$HARNESS_WORK/riflessi-1.0.0.2-setup.exe"
"$makensis" -V2 -X'SetCompressor /FINAL zlib' -DVERSION=1.0.0.2 -DVERSION_TEXT=1.00.0002 \
    -DOUTFILE="$setup_a" -DFILES_NSH="$HARNESS_WORK/files-a.nsh" "$nsi" >"$HARNESS_WORK/makensis-a.log" 2>&1 \
    || { cat "$HARNESS_WORK/makensis-a.log" >&2; harness_fail "could not make version A's installer"; }

install_silently "$setup_a"
expect_value DisplayVersion 1.0.0.2
[ -f "$app/platforms/qold.dll" ] && [ -f "$app/readme-a.txt" ] \
    || harness_fail "version A did not install its own files"
install_silently "$setup"
expect_installed "$programs"
echo "upgraded from version A: none of its own files left"

# --- 3. Reinstall repairs ------------------------------------------------------
rm "$app/Qt6Widgets.dll" "$shortcut"
echo "damaged" >"$app/riflessi.exe"
echo "damaged" >"$app/platforms/qwindows.dll"
install_silently "$setup"
expect_installed "$programs"
echo "reinstalled over a damaged install: repaired"

# --- 4. The game running -----------------------------------------------------
start_installed_game
install_state >"$HARNESS_WORK/state-before"
expect_unchanged()
{
    install_state >"$HARNESS_WORK/state-after"
    diff "$HARNESS_WORK/state-before" "$HARNESS_WORK/state-after" >&2 \
        || harness_fail "$1 with the game running changed the install (< before, > after)"
}

status=$(run_status "$setup" /S)
[ "$status" -eq "$game_running_status" ] \
    || harness_fail "the silent install with the game running ended with status $status, not $game_running_status"
expect_unchanged "the silent install"
echo "silent install with the game running: status $status, nothing changed"

status=$(run_status "$app/uninstall.exe" /S "_?=$programs")
[ "$status" -eq "$game_running_status" ] \
    || harness_fail "the silent uninstall with the game running ended with status $status, not $game_running_status"
expect_unchanged "the silent uninstall run in place"
echo "silent uninstall (in place) with the game running: status $status, nothing changed"


# The same, as a player meets it, in the wizards. The installer's and the
# uninstaller's windows are named for the game (the game's own is "Form1");
# the box that asks to close the game is owned by the wizard, so Wine marks
# its X window transient for the wizard's. Every step waits for the window it
# acts on to be there and painted: keys sent earlier would be lost.
# shellcheck disable=SC2317 # the functions below are called through harness_wait_for

# Prints the ids of the visible windows named for the game, oldest first.
named_windows() { xdotool search --onlyvisible --name Riflessi 2>/dev/null | sort -n; }
# Whether window W is a box over another window.
is_box() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id'; }
# Whether window W is visible.
is_shown() { named_windows | grep -qx "$1"; }
# Finds the wizard: a window named for the game and not a box. Sets WIZARD_WINDOW.
find_wizard()
{
    local w
    for w in $(named_windows); do
        is_box "$w" || { WIZARD_WINDOW=$w; return 0; }
    done
    return 1
}
# Finds a box other than the window OLD (none when empty). Sets BOX_WINDOW.
find_new_box()
{
    local w
    for w in $(named_windows); do
        [ "$w" != "${1:-}" ] && is_box "$w" && { BOX_WINDOW=$w; return 0; }
    done
    return 1
}
# Prints window W's client area as a geometry for import's -crop.
# shellcheck disable=SC2034 # xdotool sets every field; WINDOW and SCREEN go unused
window_crop()
{
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
    echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
# Prints the colour (RRGGBB) at each x,y of window W's client area, one a line.
window_pixels()
{
    local crop format='' point
    crop=$(window_crop "$1") || return 1
    shift
    for point in "$@"; do
        format+="%[hex:p{${point%,*},${point#*,}}]\n"
    done
    import -window root -crop "$crop" +repage -depth 8 -format "$format" info:
}
# Whether window W is painted and settled: its corner is not the black root
# and two grabs 0.1 s apart are alike.
window_painted()
{
    local crop first second
    crop=$(window_crop "$1") || return 1
    [ "$(window_pixels "$1" 2,2)" != 000000 ] || return 1
    first=$(import -window root -crop "$crop" +repage -format '%#' info:) || return 1
    sleep 0.1
    second=$(import -window root -crop "$crop" +repage -format '%#' info:) || return 1
    [ "$first" = "$second" ]
}
# Whether no window named for the game is shown; whether window W is gone.
no_named_windows() { [ -z "$(named_windows)" ]; }
window_gone() { ! is_shown "$1"; }
# Presses KEY in window W.
press() { xdotool windowfocus --sync "$1" key "$2"; }
# Runs PROGRAM without /S in the background; its status goes to wizard.status.
start_wizard()
{
    rm -f "$HARNESS_WORK/wizard.status"
    (
        status=0
        wine_user "$1" >>"$HARNESS_WORK/wine.log" 2>&1 || status=$?
        echo "$status" >"$HARNESS_WORK/wizard.status"
    ) &
    wizard_runner=$!
}
wizard_ended() { [ -s "$HARNESS_WORK/wizard.status" ]; }
# Starts PROGRAM, accepts its first page (the folder, or the uninstaller's
# confirmation) with Enter, and waits for the box: sets WIZARD_WINDOW and
# BOX_WINDOW.
wizard_to_box()
{
    start_wizard "$1"
    harness_wait_for 60 "the wizard of $1" find_wizard
    harness_wait_for 30 "the first page of $1 to be painted" window_painted "$WIZARD_WINDOW"
    press "$WIZARD_WINDOW" Return
    harness_wait_for 60 "the box that asks to close the game, over the wizard of $1" find_new_box ""
    harness_wait_for 30 "the box to be painted" window_painted "$BOX_WINDOW"
}

wizard_to_box "$setup"
# One installer at a time: while this one waits for the game to close, a
# silent install and a silent uninstall end with their own status.
status=$(run_status "$setup" /S)
[ "$status" -eq "$busy_status" ] \
    || harness_fail "a silent install beside the installer's wizard ended with status $status, not $busy_status"
status=$(run_status "$app/uninstall.exe" /S "_?=$programs")
[ "$status" -eq "$busy_status" ] \
    || harness_fail "a silent uninstall beside the installer's wizard ended with status $status, not $busy_status"
expect_unchanged "an install or uninstall beside the installer's wizard"
echo "silent install and uninstall beside the installer's wizard: status $busy_status, nothing changed"
press "$BOX_WINDOW" Escape
harness_wait_for 60 "the installer to end after Cancel" wizard_ended
wait "$wizard_runner"
status=$(cat "$HARNESS_WORK/wizard.status")
[ "$status" -eq "$game_running_status" ] \
    || harness_fail "the installer, cancelled with the game running, ended with status $status, not $game_running_status"
harness_wait_for 30 "the installer's windows to close" no_named_windows
expect_unchanged "the installer cancelled"
echo "installer with the game running, Cancel: status $status, nothing changed"

# The uninstaller's wizard comes from its copy; its first process has ended.
wizard_to_box "$app/uninstall.exe"
press "$BOX_WINDOW" Escape
harness_wait_for 90 "the uninstaller's copy to end after Cancel" uninstaller_copy_ended
harness_wait_for 30 "the uninstaller's windows to close" no_named_windows
wait "$wizard_runner"
expect_unchanged "the uninstaller cancelled"
echo "uninstaller with the game running, Cancel: nothing changed"

# Retry while the game still runs asks again, in a new box; once the game is
# closed, the install goes on.
wizard_to_box "$setup"
first_box=$BOX_WINDOW
press "$first_box" Return
harness_wait_for 60 "the box to ask again after Retry" find_new_box "$first_box"
harness_wait_for 30 "the first box to close after Retry" window_gone "$first_box"
harness_wait_for 30 "the new box to be painted" window_painted "$BOX_WINDOW"
! wizard_ended || harness_fail "Retry with the game still running ended the installer"
expect_unchanged "Retry with the game still running"
harness_game_running || harness_fail "the game ended while the installer ran"
# The player closes the game, as from the taskbar: Wine's taskkill, without
# /F, posts WM_CLOSE to its window. Alt+F4 would not reach it: without a
# window manager, Wine keeps the keyboard on the installer's windows. Nor can
# this wait for every Wine process: the installer is still running.
wine taskkill /im riflessi.exe >>"$HARNESS_WORK/wine.log" 2>&1 \
    || harness_fail "taskkill could not ask the game to close"
harness_wait_game_exit 30
[ "$HARNESS_GAME_STATUS" -eq 0 ] || harness_fail "the game ended with status $HARNESS_GAME_STATUS when asked to close"
win_expect_quiet "the installed game"
rm "$shortcut"
press "$BOX_WINDOW" Return
harness_wait_for 30 "the box to close after Retry with the game closed" window_gone "$BOX_WINDOW"
# The install writes the shortcut, then the key: their return marks its end.
harness_wait_for 120 "the install to write the shortcut" test -f "$shortcut"
harness_wait_for 60 "the install to write the key" eval 'key_value EstimatedSize >/dev/null'
# The last page, white where the others are grey beside the picture,
# offers to start the game, ticked and in focus: untick it, then Finish.
finish_page() { [ "$(window_pixels "$WIZARD_WINDOW" "$finish_probe")" = FFFFFF ] && window_painted "$WIZARD_WINDOW"; }
finish_probe=300,150
harness_wait_for 60 "the wizard's last page" finish_page
press "$WIZARD_WINDOW" space
press "$WIZARD_WINDOW" Return
harness_wait_for 60 "the installer to end after Finish" wizard_ended
# A game started from the last page would show its window within seconds.
for _ in $(seq 50); do
    ! xdotool search --onlyvisible --name '^Form1$' >/dev/null 2>&1 \
        || harness_fail "the last page started the game: its box was not unticked"
    sleep 0.1
done
wait "$wizard_runner"
status=$(cat "$HARNESS_WORK/wizard.status")
[ "$status" -eq 0 ] || harness_fail "the installer, after Retry with the game closed, ended with status $status"
wineserver --wait
expect_installed "$programs"
echo "installer with the game running, Retry after closing it: installed"

# --- 5. Another folder ---------------------------------------------------------
# /D= comes last, unquoted (install_silently puts /S first).
install_silently "$setup_a" "/D=$other"
expect_value InstallLocation "$other"
[ ! -e "$app" ] || { find "$app" >&2; harness_fail "installing into $other left the install in $programs"; }
install_silently "$setup" "/D=$programs"
expect_installed "$programs"
# C:\Giochi stays: the player chose it, the installer only made what is in it.
[ ! -e "$(unix_path "$other")" ] || { find "$(unix_path "$other")" >&2; harness_fail "installing into $programs left the install in $other"; }
echo "installed into another folder and back: no copy left behind"

# --- 6. Uninstall after the upgrades ----------------------------------------
expect_quiet_uninstall 0
wineserver --wait
expect_nothing_left
echo "uninstalled after the upgrades: nothing left"

echo "installer checked: install, play, uninstall; upgrade; repair; game running, silent and in the wizards; another folder; uninstall after the upgrades"
