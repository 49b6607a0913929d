# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Shared steps of the Windows end-to-end tests: the Windows build of the game
# under Debian's Wine, with a prefix of its own in the test's work folder, on
# a private Xvfb, driven by real X input (xdotool) and judged by real pixels.
# Wine maps each Windows window to an X window titled alike, so the X11
# suite's helpers (tests/e2e/lib.sh) find, grab and drive it; this file adds
# the prefix and the game's start.
#
# A test script sources this file, calls win_begin, then win_start_prefix and
# win_start_game. Everything started here is stopped on exit, pass or fail.
#
# Needs: RIFLESSI_EXE (the game's .exe) and RIFLESSI_WINE_DLL_DIRS (the
# folders, colon-separated, where it finds Qt's DLLs and the compiler's
# runtime).

# shellcheck source=../e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

export WINEDEBUG=-all
# No prompts to install Mono or Gecko, no menu entries written for the host.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

win_begin()
{
    [ -n "${RIFLESSI_EXE:-}" ] && [ -f "$RIFLESSI_EXE" ] || harness_fail "RIFLESSI_EXE is not a file: ${RIFLESSI_EXE:-unset}"
    [ -n "${RIFLESSI_WINE_DLL_DIRS:-}" ] || harness_fail "RIFLESSI_WINE_DLL_DIRS is not set"
    # Wine sees the host's root as drive Z:; WINEPATH is a Windows PATH.
    local dir
    WIN_PATH=
    IFS=: read -r -a dirs <<<"$RIFLESSI_WINE_DLL_DIRS"
    for dir in "${dirs[@]}"; do
        WIN_PATH+="${WIN_PATH:+;}Z:${dir//\//\\}"
    done
    RIFLESSI_BIN=$RIFLESSI_EXE
    win_work wine
}

# A work folder named for NAME; it and everything started in it go on exit.
win_work()
{
    HARNESS_WORK=$(mktemp -d "${TMPDIR:-/tmp}/riflessi-$1.XXXXXX")
    trap win_cleanup EXIT
    trap 'HARNESS_FAILED=1; exit 130' INT TERM HUP
}

# win_cleanup [STATUS]: as e2e_cleanup.
win_cleanup()
{
    local status=${1:-$?}
    # The game first, then the prefix's server and its services.
    harness_stop_game
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver --kill 2>/dev/null || true
        wineserver --wait 2>/dev/null || true
    fi
    e2e_cleanup "$status"
}

# A private X server, and a new Wine prefix on it. Extra arguments are
# registry settings for the prefix's user, as KEY NAME TYPE DATA groups.
win_start_prefix()
{
    e2e_start_x
    export WINEPREFIX="$HARNESS_WORK/prefix"
    # Once in a while (seen in CI, two suites making prefixes at once) Wine's
    # first start in a new prefix cannot load kernel32.dll; a second prefix
    # made afresh then works.
    local try
    for try in 1 2; do
        wineboot --init >"$HARNESS_WORK/wineboot.log" 2>&1 && break
        cat "$HARNESS_WORK/wineboot.log" >&2
        [ "$try" -lt 2 ] || harness_fail "wineboot could not make the prefix"
        harness_log "wineboot could not make the prefix; making it afresh"
        wineserver --kill 2>/dev/null || true
        wineserver --wait 2>/dev/null || true
        rm -rf "$WINEPREFIX"
    done
    while [ $# -ge 4 ]; do
        wine reg add "$1" /v "$2" /t "$3" /d "$4" /f >>"$HARNESS_WORK/wineboot.log" 2>&1 \
            || harness_fail "could not set $1\\$2 in the prefix"
        shift 4
    done
    # wineboot returns before the prefix's services settle.
    wineserver --wait
}

# Starts the game (Qt's Windows platform, no scaling of our own) with extra
# environment settings (NAME=value ...), waits for its window "Form1" and for
# its first paint.
win_start_game()
{
    harness_launch_game env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS \
        -u QT_ENABLE_HIGHDPI_SCALING WINEPATH="$WIN_PATH" "$@" wine "$RIFLESSI_EXE"
    harness_wait_for 60 'the window "Form1"' e2e_find_form1
    E2E_GEOMETRY=$(e2e_geometry)
    harness_wait_for 30 "the window's first paint" e2e_painted
}

# Moves the pointer onto bare frame, gives the window the X input focus, and
# waits for it to settle: keys from xdotool then reach the game.
win_focus_board()
{
    e2e_point_at "${BOARD_REST[@]}"
    xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || true
    harness_wait_for 10 "the board to settle with the focus in it" e2e_painted
}

# Whether the game's stderr is empty; Wine's own lines are off (WINEDEBUG).
win_expect_quiet()
{
    [ ! -s "$HARNESS_WORK/game.err" ] || harness_fail "${1:+$1: }the game wrote on stderr: $(cat "$HARNESS_WORK/game.err")"
}

# The prefix reports Windows 10 (Wine's default is Windows 7, which the
# installer refuses), build 18362.
win_set_windows10()
{
    wine winecfg /v win10 >>"$HARNESS_WORK/wineboot.log" 2>&1 || harness_fail "winecfg could not set Windows 10"
    wineserver --wait
}

# Runs a Windows program (a Unix or Windows path) with its arguments as the
# user, not elevated, as Explorer starts it: through as-user
# (RIFLESSI_AS_USER), since Wine starts every program elevated.
wine_user()
{
    [ -n "${RIFLESSI_AS_USER:-}" ] || harness_fail "RIFLESSI_AS_USER is not set"
    local program
    program=$(win_windows_path "$1")
    shift
    wine "$RIFLESSI_AS_USER" "$program" "$@"
}

# The prefix's paths, mapped here as Wine maps them through the prefix's
# drive links (dosdevices), without starting a Wine program (winepath) for
# each: a lookup then cannot fail or wait with the prefix.
# win_windows_path PATH: a Unix path as Wine names it (C: for the prefix's
# drive_c, Z: for the rest); a Windows path as it is.
win_windows_path()
{
    local path=$1 drive_c
    case $path in
        [A-Za-z]:\\*) printf '%s\n' "$path"; return ;;
    esac
    path=$(realpath -m "$path")
    drive_c=$(realpath -m "$WINEPREFIX/drive_c")
    case $path in
        "$drive_c") path='C:\' ;;
        "$drive_c"/*) path="C:${path#"$drive_c"}" ;;
        *) path="Z:$path" ;;
    esac
    printf '%s\n' "${path//\//\\}"
}
# win_unix_path PATH: the Unix path of a Windows path.
win_unix_path()
{
    local path=$1 drive root
    drive=$(printf '%s' "${path:0:1}" | tr '[:upper:]' '[:lower:]')
    path=${path:2}
    root=$(realpath -m "$WINEPREFIX/dosdevices/$drive:")
    printf '%s\n' "${root%/}${path//\\//}"
}
