# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Shared by the installer's tests under Wine (check-installer.sh,
# check-installer-failures.sh): the prefix and the portable folder, running
# the installer and the uninstaller, and what an install must be made of.
# A script sources this file, then calls installer_begin.

# shellcheck shell=bash disable=SC2034 # the statuses below are for the test scripts
# shellcheck source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\it.riflessi.Riflessi'
# The exit statuses of an installer, or an uninstaller run in place, that
# finds the game running; of an install whose copy failed; of an uninstall
# that left files; of either when another install or uninstall is running.
game_running_status=3
files_left_status=5
copy_failed_status=6
busy_status=7
# Of either when it cannot check whether the game is running, or is run
# elevated; of the installer on a Windows older than 10 version 1809.
cannot_check_status=8
old_windows_status=9
elevated_status=10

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

# Prints the Unix path of a Windows path in the prefix (a drive letter and
# backslashes), as the prefix's drive links map it (win_unix_path).
unix_path() { win_unix_path "$1"; }
# Prints a variable of the prefix's Windows environment.
windows_env() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }

# Runs an installer or uninstaller and waits for it: prints its exit status.
# What it wrote is in run.log, and added to wine.log.
run_status()
{
    local status=0
    wine_user "$@" >"$HARNESS_WORK/run.log" 2>&1 || status=$?
    cat "$HARNESS_WORK/run.log" >>"$HARNESS_WORK/wine.log"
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
    expect_value QuietUninstallString "\"$dir\\uninstall.exe\" /S _?=$dir"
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

# Whether no copy of the uninstaller runs from the temporary folder: NSIS's
# own, that an uninstaller started without "_?=" hands over to, or the one
# that removes an uninstaller that ran in place. Both run with "_?=FOLDER".
uninstaller_copy_ended() { ! pgrep -u "$(id -u)" -f '[_][?]=' >/dev/null; }

# Runs the uninstaller that QuietUninstallString names, as winget and other
# package managers run it (Settings and Control Panel run UninstallString),
# and prints its exit status. Once it
# ends, a copy of it in the temporary folder may still be removing it and
# its folder: this waits for that copy too.
uninstall_quietly()
{
    local quiet status=0
    quiet=$(key_value QuietUninstallString) || harness_fail "the uninstall key has no QuietUninstallString"
    [[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]] || harness_fail "QuietUninstallString is not '\"PROGRAM\" ARGUMENTS': $quiet"
    # shellcheck disable=SC2086 # the arguments are words
    wine_user "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]} >>"$HARNESS_WORK/wine.log" 2>&1 || status=$?
    harness_wait_for 60 "the uninstaller's copy to end" uninstaller_copy_ended
    echo "$status"
}

# Uninstalls through QuietUninstallString; fails unless its status is
# EXPECTED (0 by default).
expect_quiet_uninstall()
{
    local expected=${1:-0} status
    status=$(uninstall_quietly)
    [ "$status" -eq "$expected" ] \
        || harness_fail "the silent uninstall through QuietUninstallString ended with status $status, not $expected"
}

# A work folder, cleaned up on exit, with a new Wine prefix on a private
# Xvfb; the portable folder that the installer is made from, unpacked from
# ZIP (portable[0]), with the sums of its files (zip.sums); the usual install
# folder (programs, app as a Unix path), another folder (other) and the
# Start-menu shortcut's Unix path (shortcut).
installer_begin()
{
    local cmake=$1 zip=$2
    win_work package
    win_start_prefix
    win_set_windows10
    mkdir "$HARNESS_WORK/zip"
    (cd "$HARNESS_WORK/zip" && "$cmake" -E tar xf "$zip") || harness_fail "could not unpack $zip"
    portable=("$HARNESS_WORK"/zip/*)
    [ ${#portable[@]} -eq 1 ] && [ -d "${portable[0]}" ] || harness_fail "the zip does not hold one folder"
    (cd "${portable[0]}" && find . -type f -print0 | xargs -0 sha256sum) >"$HARNESS_WORK/zip.sums"

    programs=$(windows_env LOCALAPPDATA)'\Programs\Riflessi'
    app=$(unix_path "$(windows_env LOCALAPPDATA)")/Programs/Riflessi
    other='C:\Giochi\Riflessi'
    shortcut=$(unix_path "$(windows_env APPDATA)"'\Microsoft\Windows\Start Menu\Programs\Riflessi.lnk')
}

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
