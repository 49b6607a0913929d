# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Shared steps of the X11 end-to-end tests: a private Xvfb, the real game on it,
# real X input through xdotool and real pixels through ImageMagick's import.
#
# A test script sources this file, calls e2e_begin, then e2e_start_x and
# e2e_start_game. Everything started here is stopped on exit, pass or fail.
# On failure the work folder (screenshot, the game's output) is kept and named.
#
# Needs: RIFLESSI_BIN (the game). Coordinates given to the helpers are in the
# game window's client area, at scale 1 unless E2E_SCALE says otherwise.

# shellcheck disable=SC2034 # globals for the test scripts, and fields read by eval
# shellcheck source=../support/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/harness.sh"

# RIFLESSI_E2E_GAME, when set, is the program the suite runs in place of the
# build's game: the same tests against the game installed elsewhere, started
# through a command of one's own (another system's copy, an emulator).
[ -z "${RIFLESSI_E2E_GAME:-}" ] || RIFLESSI_BIN=$RIFLESSI_E2E_GAME

E2E_XVFB_PID=
E2E_WINDOW=
E2E_GEOMETRY=
E2E_SCALE=1
# The private X server's screen: width x height x depth.
E2E_SCREEN=${E2E_SCREEN:-1024x768x24}

e2e_begin()
{
    [ -n "${RIFLESSI_BIN:-}" ] && [ -x "$RIFLESSI_BIN" ] || harness_fail "RIFLESSI_BIN is not an executable: ${RIFLESSI_BIN:-unset}"
    HARNESS_WORK=$(mktemp -d "${TMPDIR:-/tmp}/riflessi-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    trap 'HARNESS_FAILED=1; exit 130' INT TERM HUP
}

# e2e_cleanup [STATUS]: as an EXIT trap, the script's status is $?; a caller
# that did its own cleaning first passes it on.
e2e_cleanup()
{
    local status=${1:-$?}
    [ "$status" -ne 0 ] && HARNESS_FAILED=1
    if [ "$HARNESS_FAILED" -ne 0 ] && [ -n "${DISPLAY:-}" ] && [ -n "$E2E_XVFB_PID" ]; then
        import -window root "$HARNESS_WORK/failure.png" 2>/dev/null || true
    fi
    harness_stop_game
    if [ -n "$E2E_XVFB_PID" ]; then
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
        E2E_XVFB_PID=
    fi
    if [ "$HARNESS_FAILED" -ne 0 ]; then
        harness_log "kept for inspection: $HARNESS_WORK"
        [ -s "$HARNESS_WORK/game.err" ] && { harness_log "game stderr:"; cat "$HARNESS_WORK/game.err" >&2; }
    elif [ -n "$HARNESS_WORK" ]; then
        rm -rf "$HARNESS_WORK"
    fi
    exit "$status"
}

# A private X server, 24-bit, on the first free display, black root.
e2e_start_x()
{
    local fifo="$HARNESS_WORK/displayfd" number=
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$E2E_SCREEN" -nolisten tcp -noreset -br \
        3>"$fifo" >"$HARNESS_WORK/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    # Xvfb writes the display number once it accepts clients.
    if ! read -r -t 30 number <"$fifo" || [ -z "$number" ]; then
        cat "$HARNESS_WORK/xvfb.log" >&2
        harness_fail "Xvfb did not start"
    fi
    export DISPLAY=":$number"
    unset WAYLAND_DISPLAY
    mkdir -m 700 "$HARNESS_WORK/runtime"
}

# Starts the game on the private display with extra environment settings
# (NAME=value ...), waits for its window "Form1" and for its first paint.
e2e_start_game()
{
    harness_launch_game env -u QT_QPA_PLATFORM -u QT_SCREEN_SCALE_FACTORS -u QT_ENABLE_HIGHDPI_SCALING \
        QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 LC_ALL=C.UTF-8 \
        XDG_RUNTIME_DIR="$HARNESS_WORK/runtime" "$@" "$RIFLESSI_BIN"
    harness_wait_for 30 'the window "Form1"' e2e_find_form1
    # Read once: nothing moves a window when there is no window manager.
    E2E_GEOMETRY=$(e2e_geometry)
    harness_wait_for 30 "the window's first paint" e2e_painted
}

e2e_find_form1()
{
    E2E_WINDOW=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1)
    [ -n "$E2E_WINDOW" ]
}

# The game window's client area on the root window: X, Y, WIDTH, HEIGHT.
# Without a window manager the window has no frame: its geometry is the client area.
# The pixel helpers use E2E_GEOMETRY, read once when the window opened.
e2e_geometry()
{
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
    echo "$X $Y $WIDTH $HEIGHT"
}

# Painted and settled: the window's background is no longer the black root,
# and two grabs in a row are the same.
e2e_painted()
{
    local corner first second
    corner=$(e2e_pixels 2,2) || return 1
    [ "$corner" != 000000 ] || return 1
    first=$(e2e_window_signature) || return 1
    sleep 0.1
    second=$(e2e_window_signature) || return 1
    [ "$first" = "$second" ]
}

e2e_client_width() { local g; read -r -a g <<<"$E2E_GEOMETRY"; echo "${g[2]}"; }
e2e_client_height() { local g; read -r -a g <<<"$E2E_GEOMETRY"; echo "${g[3]}"; }

# Grabs the client area once and prints the colour (RRGGBB) at each x,y given,
# one per line, in client coordinates scaled by E2E_SCALE.
e2e_pixels()
{
    local g format='' point x y
    read -r -a g <<<"$E2E_GEOMETRY"
    for point in "$@"; do
        x=$((${point%,*} * E2E_SCALE))
        y=$((${point#*,} * E2E_SCALE))
        format+="%[hex:p{$x,$y}]\n"
    done
    import -window root -crop "${g[2]}x${g[3]}+${g[0]}+${g[1]}" +repage -depth 8 \
        -format "$format" info:
}

# The face colour of lane buttons 1..6 given by number, one per line.
e2e_faces()
{
    local lane points=()
    for lane in "$@"; do
        points+=("${BOARD_FACE_X[lane]},${BOARD_FACE_Y[lane]}")
    done
    e2e_pixels "${points[@]}"
}

# A digest of the whole client area, at any scale.
e2e_window_signature()
{
    local g
    read -r -a g <<<"$E2E_GEOMETRY"
    import -window root -crop "${g[2]}x${g[3]}+${g[0]}+${g[1]}" +repage -format '%#' info:
}

# A digest of the pixels of a client rectangle x y w h (scaled by E2E_SCALE).
e2e_signature()
{
    local g s=$E2E_SCALE
    read -r -a g <<<"$E2E_GEOMETRY"
    import -window root -crop "$(($3 * s))x$(($4 * s))+$((g[0] + $1 * s))+$((g[1] + $2 * s))" \
        +repage -format '%#' info:
}

# Moves the real pointer to a client point (focus follows it), waiting until it is there.
e2e_point_at()
{
    local g
    read -r -a g <<<"$E2E_GEOMETRY"
    xdotool mousemove --sync $((g[0] + $1 * E2E_SCALE)) $((g[1] + $2 * E2E_SCALE))
}

e2e_click_at()
{
    e2e_point_at "$1" "$2"
    xdotool click 1
}

# Real key events (XTEST) to whatever window has the keyboard focus.
e2e_keys() { xdotool key --delay 20 "$@"; }


