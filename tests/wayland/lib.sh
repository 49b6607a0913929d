# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Shared steps of the Wayland end-to-end tests: a private headless sway, run
# as an unprivileged user; the real game in it as a native Wayland client;
# keys from the virtual-keyboard protocol (wtype), pixels from screencopy
# (grim), window facts from sway's IPC (swaymsg).
#
# A test script sources this file, calls wl_begin, then wl_start_sway and
# wl_start_game. Everything started here is stopped on exit, pass or fail. On
# failure the work folder (a screenshot, the logs) is kept and named.
#
# Needs: RIFLESSI_BIN (the game). Coordinates given to the helpers are in the
# board's logical client area; pixels are read at the output's scale.

# shellcheck disable=SC2034 # globals for the test scripts, and fields read by eval
# shellcheck source=../support/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/harness.sh"

WL_APP_ID=it.riflessi.Riflessi
# sway refuses to run as root: as root, the session runs as this user.
WL_UID=${RIFLESSI_WAYLAND_UID:-65534}
# A short pause at the start of every wtype call (see wl_keys).
WL_KEY_PAUSE_MS=100
WL_VERDICT_TITLE="NON CI CREDO... RITIRATIII !!!!"

WL_RUNTIME=
WL_AS=()
WL_ENV=()
WL_SWAY_PID=
WL_KEYBOARD_PID=
WL_CON=
WL_GEOMETRY=
WL_SCALE=1

# The work folder, and in it the session's private runtime folder, owned by
# the user the session runs as, with a copy of the game: the build tree may
# lie where that user cannot read.
wl_begin()
{
    [ -n "${RIFLESSI_BIN:-}" ] && [ -x "$RIFLESSI_BIN" ] || harness_fail "RIFLESSI_BIN is not an executable: ${RIFLESSI_BIN:-unset}"
    local tool
    for tool in sway swaymsg wtype grim jq convert; do
        command -v "$tool" >/dev/null || harness_fail "$tool is not installed (scripts/install-deps)"
    done
    # As root, in /tmp: the session's user must reach the folder, and TMPDIR
    # may lie where it cannot.
    local parent=${TMPDIR:-/tmp}
    [ "$(id -u)" -ne 0 ] || parent=/tmp
    HARNESS_WORK=$(mktemp -d "$parent/riflessi-wayland.XXXXXX")
    trap wl_cleanup EXIT
    trap 'HARNESS_FAILED=1; exit 130' INT TERM HUP
    WL_RUNTIME=$HARNESS_WORK/runtime
    mkdir -m 700 "$WL_RUNTIME"
    cp "$RIFLESSI_BIN" "$WL_RUNTIME/riflessi"
    chmod 755 "$WL_RUNTIME/riflessi"
    if [ "$(id -u)" -eq 0 ]; then
        chmod 711 "$HARNESS_WORK"
        chown -R "$WL_UID:$WL_UID" "$WL_RUNTIME"
        WL_AS=(setpriv --reuid="$WL_UID" --regid="$WL_UID" --clear-groups)
    fi
    WL_ENV=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$WL_RUNTIME"
        XDG_RUNTIME_DIR="$WL_RUNTIME" LC_ALL=C.UTF-8)
    # A sanitized build reads its settings from the environment, and its
    # suppressions from a file the session's user may not reach: bring both.
    local name value
    for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
        value=${!name:-}
        [ -n "$value" ] || continue
        if [[ $value =~ (^|:)suppressions=([^:]+) ]]; then
            cp "${BASH_REMATCH[2]}" "$WL_RUNTIME/$name.supp"
            chmod 644 "$WL_RUNTIME/$name.supp"
            value=${value/suppressions=${BASH_REMATCH[2]}/suppressions=$WL_RUNTIME/$name.supp}
        fi
        WL_ENV+=("$name=$value")
    done
}

# Runs a command as the session's user, in the session's environment. (Started
# in the background, the command itself, not this function, must be the job,
# so that $! is its process id: setpriv and env replace themselves with it.)
wl_as() { "${WL_AS[@]}" "${WL_ENV[@]}" "$@"; }

wl_msg() { wl_as swaymsg "$@"; }

# wl_cleanup [STATUS]: as an EXIT trap, the script's status is $?; a caller
# that did its own cleaning first passes it on.
wl_cleanup()
{
    local status=${1:-$?}
    [ "$status" -ne 0 ] && HARNESS_FAILED=1
    if [ "$HARNESS_FAILED" -ne 0 ] && [ -n "$WL_SWAY_PID" ]; then
        wl_as grim -t png - >"$HARNESS_WORK/failure.png" 2>/dev/null || true
        wl_msg -t get_tree >"$HARNESS_WORK/tree.json" 2>/dev/null || true
    fi
    harness_stop_game
    local pid
    for pid in $WL_KEYBOARD_PID $WL_SWAY_PID; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    WL_KEYBOARD_PID=
    WL_SWAY_PID=
    if [ "$HARNESS_FAILED" -ne 0 ]; then
        harness_log "kept for inspection: $HARNESS_WORK"
        [ -s "$HARNESS_WORK/game.err" ] && { harness_log "game stderr (last lines):"; tail -n 40 "$HARNESS_WORK/game.err" >&2; }
        [ -s "$HARNESS_WORK/sway.log" ] && { harness_log "sway log (last lines):"; tail -n 20 "$HARNESS_WORK/sway.log" >&2; }
    elif [ -n "$HARNESS_WORK" ]; then
        rm -rf "$HARNESS_WORK"
    fi
    exit "$status"
}

wl_socket()
{
    local socket
    for socket in "$WL_RUNTIME"/wayland-[0-9]*; do
        [ -S "$socket" ] && { basename "$socket"; return 0; }
    done
    return 1
}

wl_ipc_socket()
{
    local socket
    for socket in "$WL_RUNTIME"/sway-ipc.*.sock; do
        [ -S "$socket" ] && { echo "$socket"; return 0; }
    done
    return 1
}

wl_seat_has_keyboard()
{
    local caps
    caps=$(wl_msg -t get_seats 2>/dev/null | jq '.[0].capabilities') || return 1
    [ $((caps & 2)) -ne 0 ]
}

# A headless sway with one 1024x768 output (in logical pixels) at the given
# scale, no Xwayland, the game's windows floating without borders, and a
# virtual keyboard that stays for the whole session.
wl_start_sway()
{
    local scale=${1:-1} size
    WL_SCALE=$scale
    # The output's mode in device pixels, a fractional scale included.
    size=$(awk -v s="$scale" 'BEGIN { printf "%dx%d", 1024 * s + 0.5, 768 * s + 0.5 }')
    cat >"$WL_RUNTIME/config" <<EOF
xwayland disable
output HEADLESS-1 resolution $size position 0 0 scale $scale
default_border none
default_floating_border none
for_window [app_id="$WL_APP_ID"] floating enable
EOF
    [ "$(id -u)" -ne 0 ] || chown "$WL_UID:$WL_UID" "$WL_RUNTIME/config"
    "${WL_AS[@]}" "${WL_ENV[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$WL_RUNTIME/config" >"$HARNESS_WORK/sway.log" 2>&1 &
    WL_SWAY_PID=$!
    harness_wait_for 30 "sway's Wayland socket" eval 'wl_socket >/dev/null'
    harness_wait_for 30 "sway's IPC socket" eval 'wl_ipc_socket >/dev/null'
    WL_ENV+=(WAYLAND_DISPLAY="$(wl_socket)" SWAYSOCK="$(wl_ipc_socket)")
    harness_wait_for 30 "sway's output" eval '[ "$(wl_msg -t get_outputs 2>/dev/null | jq -r ".[0].scale")" = "$(jq -n "$WL_SCALE")" ]'

    # The seat has no keyboard of its own. Each wtype call brings one and takes
    # it away, and while the seat has none, the game holds no wl_keyboard: a
    # key that comes before the game has bound a new one is lost before it
    # reaches the game. This idle virtual keyboard keeps one on the seat.
    "${WL_AS[@]}" "${WL_ENV[@]}" wtype -s 3600000 >"$HARNESS_WORK/keyboard.log" 2>&1 &
    WL_KEYBOARD_PID=$!
    harness_wait_for 30 "a keyboard on the seat" wl_seat_has_keyboard
}

# Starts the game in the session with extra environment settings
# (NAME=value ...), waits for its board and for its first paint.
wl_start_game()
{
    harness_launch_game "${WL_AS[@]}" "${WL_ENV[@]}" QT_QPA_PLATFORM=wayland "$@" "$WL_RUNTIME/riflessi"
    harness_wait_for 30 'the window "Form1"' wl_find_board
    WL_GEOMETRY=$(wl_geometry "$(wl_board)")
    harness_wait_for 30 "the window's first paint" wl_painted
}

# The game's windows in sway's tree, as JSON objects, one a line.
wl_windows()
{
    wl_msg -t get_tree | jq -c --argjson pid "$HARNESS_GAME_PID" \
        '.. | objects | select(.pid? == $pid and (.type == "con" or .type == "floating_con"))'
}

wl_board() { wl_windows | jq -c 'select(.name == "Form1")' | head -n 1; }

wl_find_board()
{
    local board
    board=$(wl_board) || return 1
    [ -n "$board" ] || return 1
    WL_CON=$(jq -r .id <<<"$board")
}

# A window's client area in logical output coordinates: X Y WIDTH HEIGHT.
wl_geometry()
{
    jq -r '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"' <<<"$1"
}

# Grabs the board once and writes a PNG at the output's scale to stdout.
wl_grab()
{
    local g
    read -r -a g <<<"$WL_GEOMETRY"
    wl_as grim -g "${g[0]},${g[1]} ${g[2]}x${g[3]}" -s "$WL_SCALE" -t png -
}

# Grabs the board once and prints the colour (RRGGBB) at each x,y given (in
# logical client coordinates), one per line.
wl_pixels()
{
    local format='' point x y
    for point in "$@"; do
        # At a fractional scale too.
        x=$(awk -v v="${point%,*}" -v s="$WL_SCALE" 'BEGIN { printf "%d", v * s }')
        y=$(awk -v v="${point#*,}" -v s="$WL_SCALE" 'BEGIN { printf "%d", v * s }')
        format+="%[hex:p{$x,$y}]\n"
    done
    wl_grab | convert png:- -depth 8 -format "$format" info:
}

# The colour (RRGGBB) at one x,y of the board (logical client coordinates),
# grabbed alone and read from grim's PPM without ImageMagick: a quicker look
# than wl_pixels, for a test that races the game's own clock.
wl_pixel()
{
    local g
    read -r -a g <<<"$WL_GEOMETRY"
    wl_as grim -g "$((g[0] + $1)),$((g[1] + $2)) 1x1" -s "$WL_SCALE" -t ppm - \
        | tail -c 3 | od -An -tx1 | tr -d ' \n' | tr a-f A-F
}

# The face colour of lane buttons 1..6 given by number, one per line.
wl_faces()
{
    local lane points=()
    for lane in "$@"; do
        points+=("${BOARD_FACE_X[lane]},${BOARD_FACE_Y[lane]}")
    done
    wl_pixels "${points[@]}"
}

# A digest of the pixels of a client rectangle x y w h, or of the whole board.
# (At a fractional scale, the rectangle's device pixels are rounded down.)
wl_signature()
{
    if [ $# -eq 0 ]; then
        wl_grab | convert png:- -format '%#' info:
    else
        local crop
        crop=$(awk -v s="$WL_SCALE" -v x="$1" -v y="$2" -v w="$3" -v h="$4" \
            'BEGIN { printf "%dx%d+%d+%d", w * s, h * s, x * s, y * s }')
        wl_grab | convert png:- -crop "$crop" +repage -format '%#' info:
    fi
}

# The window is active with the focus where it starts: Check6 wears the
# style's focus mark, and so differs from Check5, its unfocused twin. (Qt
# marks no focus in an inactive window, and sway may activate a window after
# its first frames.)
wl_first_focus_marked() { [ "$(wl_signature "${BOARD_CHECK6[@]}")" != "$(wl_signature "${BOARD_CHECK5[@]}")" ]; }

# Painted and settled: the board is no longer transparent or black, and two
# grabs in a row are the same.
wl_painted()
{
    local corner first second
    corner=$(wl_pixels 2,2) || return 1
    [ "$corner" != 000000 ] || return 1
    first=$(wl_signature) || return 1
    sleep 0.1
    second=$(wl_signature) || return 1
    [ "$first" = "$second" ]
}

# Keys through the virtual-keyboard protocol, as wtype arguments (text, or
# -k KEY, -s MS between them), to the window that has the keyboard focus.
# Each call is a fresh virtual keyboard with a keymap of its own; the call
# starts with a short pause, so that the compositor has taken that keymap
# before the first key. (The keys lost without the idle keyboard of
# wl_start_sway were lost this side of the game: the game's miss count always
# equalled the key presses its wl_keyboard received.)
wl_keys() { wl_as wtype -s "$WL_KEY_PAUSE_MS" "$@"; }

# Tab order from the first focus (Check6): Check5 to Check1, then "Via".
wl_tabs_to_via=(-k Tab -k Tab -k Tab -k Tab -k Tab -k Tab)


