#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The installer under Wine, run as a user would, in one prefix:
#  1. a silent install (/S): the program's files, the Start-menu shortcut and
#     the uninstall key are in place and the installed game opens its window;
#     a silent uninstall through the key's QuietUninstallString, as Windows'
#     installed-apps list runs it: none of them is left;
#  2. an upgrade: an earlier version A, made from this build's script with
#     one more file and a plugin, then this installer over it: the folder
#     holds exactly this version's files;
#  3. a reinstall over a damaged install repairs it;
#  4. with the installed game running, a silent install, a silent uninstall
#     run in place and one through QuietUninstallString change nothing, and
#     the first two end with status 3; in the installer's and the
#     uninstaller's wizards, Cancel in the box that asks to close the game
#     changes nothing, and Retry asks again until the game is closed, then
#     installs;
#  5. an install into another folder removes the earlier one, and so does
#     the next install back into the usual folder: no orphaned copy;
#  6. the uninstall after those upgrades leaves nothing.
# Usage: check-installer.sh CMAKE SETUP_EXE ZIP VERSION MANIFEST_PROBE
#                           MAKENSIS INSTALLER_NSI NSIS_FILES_CMAKE
set -euo pipefail
cmake=$1 setup=$(realpath "$2") zip=$(realpath "$3") version=$4 probe=$5
makensis=$6 nsi=$7 nsis_files=$8
# shellcheck source=../lib.sh
source "$(dirname "$0")/../lib.sh"

[ -f "$setup" ] || harness_fail "no installer $setup"
[ -f "$zip" ] || harness_fail "no zip $zip"

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\it.riflessi.Riflessi'
# The exit status of an installer, or an uninstaller run in place, that
# finds the game running.
game_running_status=3

# Prints the value NAME of the uninstall key, as `reg query` shows it
# (REG_DWORD values in hex); fails when there is none. Under Wine a query
# can come back empty for a value that is there (seen once in CI: a value the
# installer wrote before one this script had already read), so an empty
# answer is asked again, twice, a second apart.
key_value()
{
    local attempt value
    for attempt in 1 2 3; do
        value=$(wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' \
            | sed -n "s/^ *$1 *REG_[A-Z_]* *//p")
        [ -z "$value" ] || { printf '%s\n' "$value"; return 0; }
        [ "$attempt" -eq 3 ] || sleep 1
    done
    return 1
}

# Prints the Unix path of a Windows path in the prefix.
unix_path() { winepath --unix "$1" 2>/dev/null | tr -d '\r'; }
# Prints a variable of the prefix's Windows environment.
windows_env() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }

# A work folder, cleaned up on exit, with a new Wine prefix on a private Xvfb.
win_work package
win_start_prefix

# The portable folder, which the installer is made from.
mkdir "$HARNESS_WORK/zip"
(cd "$HARNESS_WORK/zip" && "$cmake" -E tar xf "$zip") || harness_fail "could not unpack $zip"
portable=("$HARNESS_WORK"/zip/*)
[ ${#portable[@]} -eq 1 ] && [ -d "${portable[0]}" ] || harness_fail "the zip does not hold one folder"
(cd "${portable[0]}" && find . -type f -print0 | xargs -0 sha256sum) >"$HARNESS_WORK/zip.sums"

programs=$(windows_env LOCALAPPDATA)'\Programs\Riflessi'
other='C:\Giochi\Riflessi'
shortcut=$(unix_path "$(windows_env APPDATA)"'\Microsoft\Windows\Start Menu\Programs\Riflessi.lnk')

# Runs an installer or uninstaller and waits for it: prints its exit status.
run_status()
{
    local status=0
    wine "$@" >>"$HARNESS_WORK/wine.log" 2>&1 || status=$?
    echo "$status"
}

# Installs silently with INSTALLER and any further arguments; fails unless it
# succeeds. /S goes first: NSIS reads everything after /D= as the folder.
install_silently()
{
    local status
    status=$(run_status "$1" /S "${@:2}")
    [ "$status" -eq 0 ] || harness_fail "the silent install $* ended with status $status"
}

# The uninstall key's value NAME must be EXPECTED.
expect_value()
{
    local name=$1 expected=$2 actual
    actual=$(key_value "$name") || harness_fail "the uninstall key has no $name"
    [ "$actual" = "$expected" ] || harness_fail "$name is '$actual', not '$expected'"
}

# The install in DIR (a Windows path) is this build's: exactly the portable
# folder's files, byte for byte, and the uninstaller; the shortcut and the
# uninstall key point there and name VERSION (this build's by default).
expect_installed()
{
    local dir=$1 expected_version=${2:-$version} app
    app=$(unix_path "$dir")
    [ -d "$app" ] || harness_fail "nothing installed in $dir"
    diff <(cd "${portable[0]}" && find . -type f | sort) \
         <(cd "$app" && find . -type f ! -path ./uninstall.exe | sort) >&2 \
        || harness_fail "the files in $dir differ from the portable zip's (< zip, > installed)"
    (cd "$app" && sha256sum --quiet --check "$HARNESS_WORK/zip.sums") >&2 \
        || harness_fail "installed files in $dir differ in content from the zip's"
    [ -f "$app/uninstall.exe" ] || harness_fail "no uninstaller in $dir"

    # The Start-menu entry: a shortcut to the installed program.
    [ -f "$shortcut" ] || harness_fail "no Start-menu shortcut $shortcut"
    grep -qaF "$dir\\riflessi.exe" "$shortcut" \
        || harness_fail "the shortcut does not point at $dir\\riflessi.exe"

    # The uninstall key, as the installed-apps list reads it.
    expect_value DisplayName Riflessi
    expect_value DisplayVersion "$expected_version"
    expect_value Publisher Riflessi
    expect_value DisplayIcon "\"$dir\\riflessi.exe\",0"
    expect_value InstallLocation "$dir"
    expect_value UninstallString "\"$dir\\uninstall.exe\""
    expect_value QuietUninstallString "\"$dir\\uninstall.exe\" /S"
    expect_value NoModify 0x1
    expect_value NoRepair 0x1
    # The size in KiB: what the folder takes, within a KiB a file for rounding.
    local size files bytes
    size=$(($(key_value EstimatedSize)))
    files=$(find "$app" -type f | wc -l)
    bytes=$(find "$app" -type f -printf '%s\n' | paste -sd+ | bc)
    [ $((bytes / 1024 - files)) -le "$size" ] && [ "$size" -le $((bytes / 1024 + files)) ] \
        || harness_fail "EstimatedSize is $size KiB, but $dir holds $((bytes / 1024)) KiB"
}

# Nothing of the program is left: no folder, shortcut or key, nothing named
# for it in the user's registry or on drive C:.
expect_nothing_left()
{
    local dir
    for dir in "$programs" "$other"; do
        [ ! -e "$(unix_path "$dir")" ] || { find "$(unix_path "$dir")" >&2; harness_fail "the uninstall left $dir"; }
    done
    [ ! -e "$shortcut" ] || harness_fail "the uninstall left the shortcut"
    if wine reg query "$key" >/dev/null 2>&1; then
        harness_fail "the uninstall left the key $key"
    fi
    rm -f "$WINEPREFIX/drive_c/hkcu.reg"
    wine reg export HKCU 'C:\hkcu.reg' >/dev/null 2>&1 || harness_fail "could not export HKCU"
    if iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/hkcu.reg" | grep -i riflessi >&2; then
        harness_fail "the uninstall left the above in HKCU"
    fi
    if find "$WINEPREFIX/drive_c" -iname '*riflessi*' | grep . >&2; then
        harness_fail "the uninstall left the above files"
    fi
}

# Prints what an install is made of, to compare before and after: every file
# in either folder with its sum, the shortcut's sum, the uninstall key.
install_state()
{
    local dir app
    for dir in "$programs" "$other"; do
        app=$(unix_path "$dir")
        echo "$dir:"
        if [ -d "$app" ]; then
            (cd "$app" && find . -type d | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum)
        fi
    done
    [ ! -f "$shortcut" ] || echo "shortcut $(sha256sum <"$shortcut")"
    wine reg query "$key" 2>&1 | tr -d '\r' || true
}

# Whether the copy of the uninstaller that its first process starts is
# running: it runs from the temporary folder with "_?=FOLDER" (NSIS's way).
uninstaller_copy_ended() { ! pgrep -u "$(id -u)" -f '[_][?]=' >/dev/null; }

# Runs the uninstaller that QuietUninstallString names, as Windows does. It
# starts a copy of itself from the temporary folder and ends at once, so
# this waits for that copy (or every Wine process, when WAIT_ALL is given).
uninstall_quietly()
{
    local quiet
    quiet=$(key_value QuietUninstallString)
    [[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]] || harness_fail "QuietUninstallString is not '\"PROGRAM\" ARGUMENTS': $quiet"
    # shellcheck disable=SC2086 # the arguments are words
    wine "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]} >>"$HARNESS_WORK/wine.log" 2>&1 \
        || harness_fail "the uninstaller's first process ended with status $?"
    if [ "${1:-}" = wait-all ]; then
        wineserver --wait
    else
        harness_wait_for 60 "the uninstaller's copy to end" uninstaller_copy_ended
    fi
}

# --- 1. Install, play, uninstall -------------------------------------------
install_silently "$setup"
wineserver --wait
expect_installed "$programs"
app=$(unix_path "$programs")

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

# Starts the installed game as the Start menu would, with nothing but the
# installed folder: no WINEPATH to Qt or the compiler's runtime. Qt writes
# its warnings to stderr, not to the debugger.
start_installed_game()
{
    harness_launch_game env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u WINEPATH \
        QT_FORCE_STDERR_LOGGING=1 wine "$app/riflessi.exe"
    harness_wait_for 60 'the installed game'"'"'s window "Form1"' e2e_find_form1
}
# Alt+F4 closes the board, as on Windows; the game ends with status 0.
close_installed_game()
{
    xdotool windowfocus --sync "$E2E_WINDOW" key alt+F4
    harness_wait_game_exit 30
    [ "$HARNESS_GAME_STATUS" -eq 0 ] || harness_fail "the game ended with status $HARNESS_GAME_STATUS after Alt+F4"
    win_expect_quiet "the installed game"
    wineserver --wait
}
start_installed_game
close_installed_game

uninstall_quietly wait-all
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

uninstall_quietly
expect_unchanged "the silent uninstall through QuietUninstallString"
echo "silent uninstall (QuietUninstallString) with the game running: nothing changed"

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
        wine "$1" >>"$HARNESS_WORK/wine.log" 2>&1 || status=$?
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
uninstall_quietly wait-all
expect_nothing_left
echo "uninstalled after the upgrades: nothing left"

echo "installer checked: install, play, uninstall; upgrade; repair; game running, silent and in the wizards; another folder; uninstall after the upgrades"
