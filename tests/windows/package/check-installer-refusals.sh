#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# What the installer and the uninstaller refuse, under Wine, silently, one
# row each: each ends with its own status, the line that says why on its
# standard error where it can write one, and nothing installed or removed.
#  - elevated (Wine starts every program elevated; the others run through
#    as-user): the installer, then an installed game's uninstaller;
#  - a System plug-in that cannot load (a stand-in whose DllMain fails,
#    built into a variant of the installer): "could not check", never "the
#    game is running";
#  - Windows 10 1607 (build 14393), older than the floor.
#
# Usage: check-installer-refusals.sh CMAKE SETUP ZIP VERSION MAKENSIS NSI STAND_IN_DIR
# shellcheck source=installer-lib.sh
source "$(dirname "$0")/installer-lib.sh"
# shellcheck disable=SC2034 # version: what expect_installed compares with
cmake=$1 setup=$2 zip=$3 version=$4 makensis=$5 nsi=$6 stand_in=$7
installer_begin "$cmake" "$zip"

# expect_refusal NAME STATUS TEXT STATUS_SEEN: the row's verdict.
expect_refusal()
{
    local name=$1 expected=$2 text=$3 status=$4
    echo "$name: status $status; $(tr -d '\r' <"$HARNESS_WORK/run.log")"
    [ "$status" -eq "$expected" ] || harness_fail "$name: status $status, not $expected: $(cat "$HARNESS_WORK/run.log")"
    [ -z "$text" ] || grep -qF "$text" "$HARNESS_WORK/run.log" \
        || harness_fail "$name: its standard error does not say \"$text\": $(cat "$HARNESS_WORK/run.log")"
}
nothing_installed() { expect_nothing_left; }

# Elevated, the installer.
status=0
wine "$setup" /S >"$HARNESS_WORK/run.log" 2>&1 || status=$?
expect_refusal "the installer elevated" "$elevated_status" "started as administrator" "$status"
nothing_installed

# Elevated, the uninstaller of an install: the install stays whole.
install_silently "$setup"
quiet=$(key_value QuietUninstallString) || harness_fail "the uninstall key has no QuietUninstallString"
[[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]] || harness_fail "QuietUninstallString is not '\"PROGRAM\" ARGUMENTS': $quiet"
status=0
# shellcheck disable=SC2086 # the arguments are words
wine "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]} >"$HARNESS_WORK/run.log" 2>&1 || status=$?
expect_refusal "the uninstaller elevated" "$elevated_status" "started as administrator" "$status"
wineserver --wait
expect_installed "$programs"
expect_quiet_uninstall 0
wineserver --wait
nothing_installed

# The System plug-in cannot load: the line cannot be written either (it is
# written through that plug-in), the status says it.
"$makensis" -V2 -DPLUGINS_DIR="$stand_in" -DOUTFILE="$HARNESS_WORK/setup-stand-in.exe" "$nsi" \
    >"$HARNESS_WORK/makensis.log" 2>&1 || { cat "$HARNESS_WORK/makensis.log" >&2; harness_fail "makensis failed"; }
status=$(run_status "$HARNESS_WORK/setup-stand-in.exe" /S)
[ "$status" -ne "$game_running_status" ] || harness_fail "the System plug-in did not load, and the installer says the game runs"
expect_refusal "the System plug-in that cannot load" "$cannot_check_status" "" "$status"
nothing_installed

# Windows 10 1607.
for name in CurrentBuildNumber CurrentBuild; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' /v "$name" /t REG_SZ /d 14393 /f \
        >>"$HARNESS_WORK/wine.log" 2>&1 || harness_fail "could not set $name"
done
status=$(run_status "$setup" /S)
expect_refusal "Windows 10 1607" "$old_windows_status" "this Windows is build 14393" "$status"
nothing_installed
