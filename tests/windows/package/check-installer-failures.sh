#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The installer under Wine when things go wrong, in one prefix. Each case
# prints its status and what it left, then checks that the install is whole
# or gone: this version whole with its shortcut and entry; nothing of ours
# in the folder nor in the list; or an entry whose uninstaller removes every
# file of ours that is left.
#  in-the-way       a fresh install where a folder stands in the place of one
#                   of the game's files: status 6, and nothing of ours left;
#  fresh-held       a fresh install where one of the game's files is held
#                   open, without sharing, longer than the installer waits:
#                   status 6 and an entry whose uninstaller, once the file is
#                   let go, removes everything;
#  upgrade-held     the same over an earlier version;
#  lock-released    a file held open for a second and a half after the copy
#                   reaches it: the installer waits it out and installs;
#  two-at-once      two installers started together: one installs, the
#                   other installs after it or ends with status 7;
#  exe-held         an uninstall while riflessi.exe is held open: status 5,
#                   and nothing removed;
#  game-running     the silent uninstall through QuietUninstallString with
#                   the game running: status 3, nothing changed.
# The files are held by hold-file.exe, a Windows program of the build's.
# Usage: check-installer-failures.sh CMAKE SETUP_EXE ZIP VERSION MAKENSIS
#            INSTALLER_NSI NSIS_FILES_CMAKE FILES_NSH HOLD_FILE [CASE...]
# With CASE arguments, only those cases run, in the order given.
set -euo pipefail
cmake=$1 setup=$(realpath "$2") zip=$(realpath "$3") version=$4 makensis=$5
nsi=$6 nsis_files=$7 files_nsh=$8 hold=$9
shift 9
cases=("$@")
[ ${#cases[@]} -gt 0 ] \
    || cases=(in-the-way fresh-held upgrade-held lock-released two-at-once exe-held game-running)
# shellcheck source=installer-lib.sh
source "$(dirname "$0")/installer-lib.sh"

[ -f "$setup" ] || harness_fail "no installer $setup"
[ -f "$files_nsh" ] || harness_fail "no file list $files_nsh"
installer_begin "$cmake" "$zip"

# The order in which the installer writes the game's files: the staged
# files in the install macro of the installer's own list, relative to the
# staging folder that its first line names.
stage=$(sed -n '1s/^; Made by nsis-files.cmake from //p' "$files_nsh")
[ -n "$stage" ] || harness_fail "$files_nsh does not name its staging folder"
mapfile -t order < <(sed -n '/^!macro RIFLESSI_INSTALL_FILES/,/^!macroend/p' "$files_nsh" \
    | sed -n "s|.*\"$stage/\([^\"]*\)\".*|\\1|p")
[ ${#order[@]} -ge 3 ] || harness_fail "found ${#order[@]} files in $files_nsh"
# The file the cases get in the way of: one halfway through the copy, and the
# one written just before it.
blocked=${order[${#order[@]} / 2]}
before_blocked=${order[${#order[@]} / 2 - 1]}
blocked_win="$programs\\${blocked//\//\\}"
echo "the cases block $blocked, written after $before_blocked"

# Holds FILE (a path in the install folder, relative) open without sharing
# until let_go; makes its folder first.
hold_file()
{
    mkdir -p "$(dirname "$app/$1")"
    rm -f "$HARNESS_WORK/release" "$HARNESS_WORK/hold.out"
    wine "$hold" "$programs\\${1//\//\\}" 'Z:'"${HARNESS_WORK//\//\\}"'\release' \
        >"$HARNESS_WORK/hold.out" 2>>"$HARNESS_WORK/wine.log" &
    holder=$!
    harness_wait_for 60 "hold-file to hold $1" grep -q '^held' "$HARNESS_WORK/hold.out"
}
let_go()
{
    touch "$HARNESS_WORK/release"
    wait "$holder" || harness_fail "hold-file ended with status $?"
}

# Prints what the install left, in one line: CASE, STATUS, how many of the
# game's files are in the folder, and how many others (the uninstaller
# apart); whether there is the uninstaller, the shortcut, the uninstall
# entry and the uninstaller that it names.
report()
{
    local ours=0 others=0 uninstaller=no link=no entry=no named=no string file
    if [ -d "$app" ]; then
        for file in "${order[@]}"; do
            [ ! -f "$app/$file" ] || ours=$((ours + 1))
        done
        others=$(($(find "$app" -type f ! -path "$app/uninstall.exe" | wc -l) - ours))
        [ ! -f "$app/uninstall.exe" ] || uninstaller=yes
    fi
    [ ! -f "$shortcut" ] || link=yes
    if string=$(key_value UninstallString 2>/dev/null); then
        entry=yes
        string=${string#\"}
        [ ! -f "$(unix_path "${string%\"}")" ] || named=yes
    elif wine reg query "$key" >/dev/null 2>&1; then
        entry="yes, without UninstallString"
    fi
    echo "$1: status $2; folder: $ours of the ${#order[@]} game's files, $others others," \
        "uninstaller $uninstaller; shortcut $link; entry $entry (its uninstaller there: $named)"
}

# The end state "gone": none of the game's files in the folder, no
# uninstaller, shortcut or entry. What the player had there stays.
expect_gone()
{
    local file
    for file in "${order[@]}" uninstall.exe; do
        [ ! -f "$app/$file" ] || harness_fail "$1 left $file"
    done
    [ ! -e "$shortcut" ] || harness_fail "$1 left the shortcut"
    ! wine reg query "$key" >/dev/null 2>&1 || harness_fail "$1 left the uninstall key"
}

# The end state "an entry whose uninstaller removes what is left": the entry
# names this version and an uninstaller that is there; once EXTRA is let go,
# that uninstaller, run as QuietUninstallString says, removes everything.
expect_entry_removes_all()
{
    expect_value DisplayVersion "$version"
    expect_value UninstallString "\"$programs\\uninstall.exe\""
    [ -f "$app/uninstall.exe" ] || harness_fail "$1 left an entry without its uninstaller"
    let_go
    expect_quiet_uninstall 0
    wineserver --wait
    expect_nothing_left
}

# The installer's one line about a failure names the file that failed.
expect_failure_line()
{
    grep -qF "$blocked_win" "$HARNESS_WORK/run.log" \
        || harness_fail "$1 wrote no line naming $blocked_win: $(cat "$HARNESS_WORK/run.log")"
}

# The exact staged files, with the first cases' blocked file left out, and
# another file of its own: an earlier version, made from this build's script.
make_version_a()
{
    local stage_a="$HARNESS_WORK/stage-a"
    cp -a "${portable[0]}" "$stage_a"
    rm "$stage_a/$blocked"
    echo "a file of version A" >"$stage_a/readme-a.txt"
    "$cmake" -DSTAGE_DIR="$stage_a" -DOUTPUT="$HARNESS_WORK/files-a.nsh" -P "$nsis_files" >&2 \
        || harness_fail "could not list version A's files"
    setup_a="$HARNESS_WORK/riflessi-1.0.0.2-setup.exe"
    "$makensis" -V2 -X'SetCompressor /FINAL zlib' -DVERSION=1.0.0.2 -DVERSION_TEXT=1.00.0002 \
        -DOUTFILE="$setup_a" -DFILES_NSH="$HARNESS_WORK/files-a.nsh" "$nsi" >"$HARNESS_WORK/makensis-a.log" 2>&1 \
        || { cat "$HARNESS_WORK/makensis-a.log" >&2; harness_fail "could not make version A's installer"; }
}

case_in_the_way()
{
    mkdir -p "$app/$blocked"
    echo "the player's own" >"$app/$blocked/note.txt"
    status=$(run_status "$setup" /S)
    wineserver --wait
    report in-the-way "$status"
    [ "$status" -eq "$copy_failed_status" ] || harness_fail "the install ended with status $status, not $copy_failed_status"
    expect_failure_line "the install"
    expect_gone "the failed install"
    [ "$(cat "$app/$blocked/note.txt")" = "the player's own" ] || harness_fail "the failed install changed the player's file"
    rm -r "$app"
    expect_nothing_left
}

case_fresh_held()
{
    hold_file "$blocked"
    status=$(run_status "$setup" /S)
    report fresh-held "$status"
    [ "$status" -eq "$copy_failed_status" ] || harness_fail "the install ended with status $status, not $copy_failed_status"
    expect_failure_line "the install"
    [ ! -e "$shortcut" ] || harness_fail "the failed install made the shortcut"
    expect_entry_removes_all "the failed install"
}

case_upgrade_held()
{
    [ -n "${setup_a:-}" ] || make_version_a
    install_silently "$setup_a"
    expect_value DisplayVersion 1.0.0.2
    hold_file "$blocked"
    status=$(run_status "$setup" /S)
    report upgrade-held "$status"
    [ "$status" -eq "$copy_failed_status" ] || harness_fail "the upgrade ended with status $status, not $copy_failed_status"
    expect_failure_line "the upgrade"
    [ ! -e "$app/readme-a.txt" ] || harness_fail "the failed upgrade left version A's own file"
    expect_entry_removes_all "the failed upgrade"
}

# Whether the copy has written the file before the blocked one, whole: it is
# then at the blocked one.
copy_reached_blocked()
{
    [ -f "$app/$before_blocked" ] \
        && [ "$(stat -c %s "$app/$before_blocked")" = "$(stat -c %s "${portable[0]}/$before_blocked")" ]
}

case_lock_released()
{
    hold_file "$blocked"
    (
        status=0
        wine_user "$setup" /S >"$HARNESS_WORK/run.log" 2>&1 || status=$?
        echo "$status" >"$HARNESS_WORK/setup.status"
    ) &
    local runner=$!
    harness_wait_for 120 "the copy to reach $blocked" copy_reached_blocked
    sleep 1.5
    [ ! -s "$HARNESS_WORK/setup.status" ] \
        || harness_fail "the installer ended with status $(cat "$HARNESS_WORK/setup.status") while $blocked was held"
    let_go
    wait "$runner"
    status=$(cat "$HARNESS_WORK/setup.status")
    rm "$HARNESS_WORK/setup.status"
    wineserver --wait
    report lock-released "$status"
    [ "$status" -eq 0 ] || harness_fail "the install ended with status $status once $blocked was let go"
    expect_installed "$programs"
    expect_quiet_uninstall 0
    wineserver --wait
    expect_nothing_left
}

case_two_at_once()
{
    local runners=() i statuses=() status
    for i in 1 2; do
        rm -f "$HARNESS_WORK/setup$i.status"
        (
            status=0
            wine_user "$setup" /S >>"$HARNESS_WORK/wine.log" 2>&1 || status=$?
            echo "$status" >"$HARNESS_WORK/setup$i.status"
        ) &
        runners+=($!)
    done
    wait "${runners[@]}"
    wineserver --wait
    statuses=("$(cat "$HARNESS_WORK/setup1.status")" "$(cat "$HARNESS_WORK/setup2.status")")
    report two-at-once "${statuses[0]} and ${statuses[1]}"
    for status in "${statuses[@]}"; do
        [ "$status" -eq 0 ] || [ "$status" -eq "$busy_status" ] \
            || harness_fail "one of two installers ended with status $status"
    done
    [ "${statuses[0]}" -eq 0 ] || [ "${statuses[1]}" -eq 0 ] || harness_fail "neither of two installers installed"
    expect_installed "$programs"
    expect_quiet_uninstall 0
    wineserver --wait
    expect_nothing_left
}

case_exe_held()
{
    install_silently "$setup"
    wineserver --wait
    install_state >"$HARNESS_WORK/state-before"
    hold_file riflessi.exe
    status=$(uninstall_quietly)
    report exe-held "$status"
    [ "$status" -eq "$files_left_status" ] \
        || harness_fail "the uninstall with riflessi.exe held ended with status $status, not $files_left_status"
    install_state >"$HARNESS_WORK/state-after"
    diff "$HARNESS_WORK/state-before" "$HARNESS_WORK/state-after" >&2 \
        || harness_fail "the uninstall with riflessi.exe held changed the install (< before, > after)"
    let_go
    expect_quiet_uninstall 0
    wineserver --wait
    expect_nothing_left
}

case_game_running()
{
    install_silently "$setup"
    wineserver --wait
    start_installed_game
    install_state >"$HARNESS_WORK/state-before"
    status=$(uninstall_quietly)
    report game-running "$status"
    [ "$status" -eq "$game_running_status" ] \
        || harness_fail "the silent uninstall through QuietUninstallString with the game running ended with status $status, not $game_running_status"
    install_state >"$HARNESS_WORK/state-after"
    diff "$HARNESS_WORK/state-before" "$HARNESS_WORK/state-after" >&2 \
        || harness_fail "the silent uninstall with the game running changed the install (< before, > after)"
    close_installed_game
    expect_quiet_uninstall 0
    wineserver --wait
    expect_nothing_left
}

for name in "${cases[@]}"; do
    "case_${name//-/_}"
    echo "$name: checked"
done
echo "installer checked when things go wrong: ${cases[*]}"
