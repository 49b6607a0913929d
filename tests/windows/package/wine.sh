# A private Wine for one test: its own prefix in a temporary folder and its
# own Xvfb, both gone when the test exits, pass or fail (on failure the
# folder is kept and named). Debian's wine64 runs 64-bit programs only.
#
# A test script sources this file and calls wine_start, which exports
# WINEPREFIX and DISPLAY; then runs programs with `wine`.

# shellcheck source=../../support/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/harness.sh"

WINE_XVFB_PID=

# No debug output; no prompts to install Mono or Gecko; no menu entries or
# file associations written into the host's desktop for the prefix's programs.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

wine_start()
{
    HARNESS_WORK=$(mktemp -d "${TMPDIR:-/tmp}/riflessi-package.XXXXXX")
    trap wine_cleanup EXIT
    trap 'HARNESS_FAILED=1; exit 130' INT TERM HUP

    local fifo="$HARNESS_WORK/displayfd" number=
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$fifo" >"$HARNESS_WORK/xvfb.log" 2>&1 &
    WINE_XVFB_PID=$!
    if ! read -r -t 30 number <"$fifo" || [ -z "$number" ]; then
        cat "$HARNESS_WORK/xvfb.log" >&2
        harness_fail "Xvfb did not start"
    fi
    export DISPLAY=":$number"
    unset WAYLAND_DISPLAY

    export WINEPREFIX="$HARNESS_WORK/prefix"
    wineboot --init >"$HARNESS_WORK/wineboot.log" 2>&1 \
        || { cat "$HARNESS_WORK/wineboot.log" >&2; harness_fail "wineboot could not make the prefix"; }
    # wineboot returns before the prefix's services settle.
    wineserver --wait
}

wine_cleanup()
{
    local status=$?
    [ "$status" -ne 0 ] && HARNESS_FAILED=1
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver --kill 2>/dev/null || true
    fi
    if [ -n "$WINE_XVFB_PID" ]; then
        kill "$WINE_XVFB_PID" 2>/dev/null || true
        wait "$WINE_XVFB_PID" 2>/dev/null || true
        WINE_XVFB_PID=
    fi
    if [ "$HARNESS_FAILED" -ne 0 ]; then
        harness_log "kept for inspection: $HARNESS_WORK"
    elif [ -n "$HARNESS_WORK" ]; then
        rm -rf "$HARNESS_WORK"
    fi
    exit "$status"
}

# Prints the Unix path of a Windows path in the prefix.
wine_unix_path()
{
    winepath --unix "$1" 2>/dev/null | tr -d '\r'
}

# Prints the value of a variable of the prefix's Windows environment.
wine_env()
{
    wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'
}
