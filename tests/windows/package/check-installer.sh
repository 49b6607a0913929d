#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The installer under Wine, run as a user would: a silent install (/S), then
# the program's files, the Start-menu shortcut and the uninstall key are in
# place and the installed game opens its window; a silent uninstall through
# the key's QuietUninstallString, as Windows' installed-apps list runs it,
# then none of them is left.
# Usage: check-installer.sh CMAKE SETUP_EXE ZIP VERSION MANIFEST_PROBE
set -euo pipefail
cmake=$1 setup=$(realpath "$2") zip=$(realpath "$3") version=$4 probe=$5
# shellcheck source=../lib.sh
source "$(dirname "$0")/../lib.sh"

[ -f "$setup" ] || harness_fail "no installer $setup"
[ -f "$zip" ] || harness_fail "no zip $zip"

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\it.riflessi.Riflessi'

# Prints the value NAME of the uninstall key, as `reg query` shows it
# (REG_DWORD values in hex); fails when there is none.
key_value()
{
    wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' \
        | sed -n "s/^ *$1 *REG_[A-Z_]* *//p" | grep .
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

# --- Install -----------------------------------------------------------------
wine "$setup" /S || harness_fail "the silent install ended with status $?"
wineserver --wait

programs=$(windows_env LOCALAPPDATA)'\Programs\Riflessi'
app=$(unix_path "$programs")
shortcut=$(unix_path "$(windows_env APPDATA)"'\Microsoft\Windows\Start Menu\Programs\Riflessi.lnk')
[ -d "$app" ] || harness_fail "nothing installed in $programs"

# The files: exactly the portable folder's, byte for byte, and the uninstaller.
diff <(cd "${portable[0]}" && find . -type f | sort) \
     <(cd "$app" && find . -type f ! -path ./uninstall.exe | sort) >&2 \
    || harness_fail "the installed files differ from the portable zip's (< zip, > installed)"
(cd "${portable[0]}" && find . -type f -print0 | xargs -0 sha256sum) >"$HARNESS_WORK/zip.sums"
(cd "$app" && sha256sum --quiet --check "$HARNESS_WORK/zip.sums") >&2 \
    || harness_fail "installed files differ in content from the zip's"
[ -f "$app/uninstall.exe" ] || harness_fail "no uninstaller in $programs"

# The Start-menu entry: a shortcut to the installed program.
[ -f "$shortcut" ] || harness_fail "no Start-menu shortcut $shortcut"
grep -qaF "$programs\\riflessi.exe" "$shortcut" \
    || harness_fail "the shortcut does not point at $programs\\riflessi.exe"

# The uninstall key, as the installed-apps list reads it.
expect_value()
{
    local name=$1 expected=$2 actual
    actual=$(key_value "$name") || harness_fail "the uninstall key has no $name"
    [ "$actual" = "$expected" ] || harness_fail "$name is '$actual', not '$expected'"
}
expect_value DisplayName Riflessi
expect_value DisplayVersion "$version"
expect_value Publisher Riflessi
expect_value DisplayIcon "\"$programs\\riflessi.exe\",0"
expect_value InstallLocation "$programs"
expect_value UninstallString "\"$programs\\uninstall.exe\""
expect_value QuietUninstallString "\"$programs\\uninstall.exe\" /S"
expect_value NoModify 0x1
expect_value NoRepair 0x1
# The size in KiB: what the folder takes, within a KiB a file for rounding.
size=$(($(key_value EstimatedSize)))
files=$(find "$app" -type f | wc -l)
bytes=$(find "$app" -type f -printf '%s\n' | paste -sd+ | bc)
[ $((bytes / 1024 - files)) -le "$size" ] && [ "$size" -le $((bytes / 1024 + files)) ] \
    || harness_fail "EstimatedSize is $size KiB, but the folder holds $((bytes / 1024)) KiB"

# --- The installed game ----------------------------------------------------
# Its manifest as Windows reads it when the game starts: per-monitor DPI
# awareness version 2, which Qt then finds already set, and no elevation.
manifest=$(wine "$probe" "$programs\riflessi.exe" 2>&1 | tr -d '\r') \
    || harness_fail "Windows reads no manifest from the installed game: $manifest"
expected_manifest='dpiAwareness=PerMonitorV2
dpiAware=true/pm
runLevel=asInvoker
uiAccess=0'
[ "$manifest" = "$expected_manifest" ] \
    || harness_fail "the installed game's manifest reads"$'\n'"$manifest"$'\n'"not"$'\n'"$expected_manifest"

# Started as the Start menu would, with nothing but the installed folder:
# no WINEPATH to Qt or the compiler's runtime. Qt writes its warnings to
# stderr, not to the debugger.
harness_launch_game env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u WINEPATH \
    QT_FORCE_STDERR_LOGGING=1 wine "$app/riflessi.exe"
harness_wait_for 60 'the installed game'"'"'s window "Form1"' e2e_find_form1
# Alt+F4 closes the board, as on Windows; the game ends with status 0.
xdotool windowfocus --sync "$E2E_WINDOW" key alt+F4
harness_wait_game_exit 30
[ "$HARNESS_GAME_STATUS" -eq 0 ] || harness_fail "the game ended with status $HARNESS_GAME_STATUS after Alt+F4"
win_expect_quiet "the installed game"
wineserver --wait

# --- Uninstall ---------------------------------------------------------------
quiet=$(key_value QuietUninstallString)
[[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]] || harness_fail "QuietUninstallString is not '\"PROGRAM\" ARGUMENTS': $quiet"
wine "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]} || harness_fail "the silent uninstall ended with status $?"
# The uninstaller runs on from a copy of itself, so that it can remove itself.
wineserver --wait

[ ! -e "$app" ] || { find "$app" >&2; harness_fail "the uninstall left $programs"; }
[ ! -e "$shortcut" ] || harness_fail "the uninstall left the shortcut"
if wine reg query "$key" >/dev/null 2>&1; then
    harness_fail "the uninstall left the key $key"
fi
# Nothing else of the program in the user's registry nor on the disk.
wine reg export HKCU 'C:\hkcu.reg' >/dev/null 2>&1 || harness_fail "could not export HKCU"
if iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/hkcu.reg" | grep -i riflessi >&2; then
    harness_fail "the uninstall left the above in HKCU"
fi
if find "$WINEPREFIX/drive_c" -iname '*riflessi*' | grep . >&2; then
    harness_fail "the uninstall left the above files"
fi

echo "installer checked: installed, played, uninstalled"
