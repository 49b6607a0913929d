# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# shellcheck shell=bash

# The rows of the input-method tests, the same on X11 and on Wayland: with
# ibus or fcitx5 running on a session bus of the test's own, and Qt's
# input-method module set as those desktops set it (QT_IM_MODULE,
# XMODIFIERS), every key reaches the game at once: a burst of M before "Via"
# counts exactly as many misses as in the first row, none of them held back,
# and W on the red lane 1 scores a hit. A row fails if the method is not in
# use: Qt's module for it not loaded in the game, or the game not the
# method's client (connected to ibus's own bus; holding fcitx5's focused
# input context).
#
# The rows: none, ibus, fcitx5, and on Wayland fcitx5-wayland: fcitx5 as the
# compositor's input method (input-method-v2), with no Qt module set. (In a
# Wayland session the fcitx5 row's fcitx5 is the compositor's too, as a
# desktop starts it.)
#
# The suite's script says how its session runs and how keys go in:
#   IM_AS                     the command prefix that runs a program as the
#                             session's user in the session's environment
#                             (the program itself becomes the process)
#   IM_ROOT                   a folder of that user's, for the methods' homes
#   im_start_game NAME=VALUE  starts the game with those settings, drawn,
#                             settled and with the keyboard focus
#   im_keys KEY...            presses and releases m or w, in order; returns
#                             once they are sent
#   im_signature RECT         the signature of the board's pixels in RECT
#   im_faces LANE...          the lanes' faces
#   im_via                    presses "Via"
#   im_focus_again            (where a suite has it) moves the keyboard focus
#                             off the game's window and back
# then calls im_run_rows with its rows, or those of IM_ROWS. The first row gives
# the counters' looks that the others must show.

IM_BURST=20
IM_BUS_PID=
IM_PID=
IM_HOME=
IM_SETTINGS=()

im_settled_off()
{
    local a rect=("${@:2}")
    a=$(im_signature "${rect[@]}") && [ "$a" != "$1" ] && sleep 0.15 \
        && [ "$(im_signature "${rect[@]}")" = "$a" ]
}
im_lane1_lit() { [ "$(im_faces 1)" = "$BOARD_LIT" ]; }
im_label1_differs() { [ "$(im_signature "${BOARD_LABEL1[@]}")" != "$1" ]; }

# A program as the session's user, with the row's home and bus.
im_run() { "${IM_AS[@]}" "${IM_SETTINGS[@]}" "$@"; }
im_bus_has()
{
    im_run dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}
# fcitx5's input contexts, one a line: "IC [...] program:NAME frontend:NAME cap:N focus:0|1".
im_fcitx5_contexts()
{
    im_run dbus-send --session --print-reply --dest=org.fcitx.Fcitx5 /controller \
        org.fcitx.Fcitx.Controller1.DebugInfo 2>/dev/null | grep -o 'IC \[.*' || true
}
im_fcitx5_has() { im_fcitx5_contexts | grep -q -- "$1"; }
# ibus answers with the engine set. (`ibus engine NAME` sets it, then runs
# setxkbmap for the engine's layout, which fails with no X display: its
# status is not the daemon's answer.)
im_ibus_ready()
{
    im_run ibus engine xkb:us::eng >/dev/null 2>&1 || true
    [ "$(im_run ibus engine 2>/dev/null)" = xkb:us::eng ]
}
# The game holds a connection to ibus's own bus, whose address ibus wrote
# (one file for each display it may be asked for, the same address in each).
im_game_on_ibus()
{
    local address socket inodes
    inodes=$(find "/proc/$HARNESS_GAME_PID/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null | tr -dc '0-9\n')
    for address in $(sed -n 's/^IBUS_ADDRESS=unix:abstract=\([^,]*\).*/\1/p' "$IM_HOME"/.config/ibus/bus/* 2>/dev/null | sort -u); do
        # A client's end is listed with its peer's inode; the daemon's end with the address.
        for socket in $(ss -xa | awk -v a="@$address" '$5 == a { print $8 }'); do
            grep -qx "$socket" <<<"$inodes" && return 0
        done
    done
    return 1
}

# Starts the row's input method with a session bus and a home of its own,
# and sets IM_SETTINGS to the game's environment.
im_start()
{
    local im=$1 bus
    IM_HOME=$IM_ROOT/home-$im
    IM_SETTINGS=(HOME="$IM_HOME" XDG_CONFIG_HOME="$IM_HOME/.config")
    im_run mkdir -p "$IM_HOME"
    [ "$im" != none ] || return 0
    bus=$(im_run dbus-daemon --session --fork --print-address=1 --print-pid=1)
    IM_BUS_PID=${bus##*$'\n'}
    IM_SETTINGS+=(DBUS_SESSION_BUS_ADDRESS="${bus%%$'\n'*}")
    # In a process group of its own, helpers included, so that it stops whole;
    # the program itself the job, so that $! is its process id.
    case $im in
    ibus)
        "${IM_AS[@]}" "${IM_SETTINGS[@]}" setsid ibus-daemon --panel=disable --replace >"$HARNESS_WORK/ibus.log" 2>&1 &
        IM_PID=$!
        harness_wait_for 20 "ibus to answer with its engine set" im_ibus_ready
        IM_SETTINGS+=(QT_IM_MODULE=ibus XMODIFIERS=@im=ibus)
        ;;
    fcitx5 | fcitx5-wayland)
        "${IM_AS[@]}" "${IM_SETTINGS[@]}" setsid fcitx5 -r >"$HARNESS_WORK/fcitx5.log" 2>&1 &
        IM_PID=$!
        harness_wait_for 20 "fcitx5 on the session bus" im_bus_has org.fcitx.Fcitx5
        if [ "$im" = fcitx5 ]; then
            IM_SETTINGS+=(QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx)
        else
            harness_wait_for 20 "fcitx5 to be the compositor's input method" im_fcitx5_has 'frontend:wayland_v2'
        fi
        ;;
    *) harness_fail "no such input method: $im" ;;
    esac
}

im_stop()
{
    if [ -n "$IM_PID" ]; then
        kill -- "-$IM_PID" 2>/dev/null || true
        wait "$IM_PID" 2>/dev/null || true
        IM_PID=
    fi
    if [ -n "$IM_BUS_PID" ]; then
        kill "$IM_BUS_PID" 2>/dev/null || true
        IM_BUS_PID=
    fi
    IM_SETTINGS=()
}

# fcitx5 has the game's input context focused. Under load, the game's window
# was seen focused with fcitx5's context of it not (in 2 CI runs of many):
# the focus then goes off the window and back, once, where the suite can.
im_fcitx5_focused()
{
    harness_within 5 im_fcitx5_has 'frontend:dbus .* focus:1' && return 0
    declare -F im_focus_again >/dev/null || return 1
    harness_log "fcitx5: no focused context of the game's in 5 s ($(im_fcitx5_contexts | tr '\n' ' ')); the focus off the window and back"
    im_focus_again
    harness_within 10 im_fcitx5_has 'frontend:dbus .* focus:1'
}

# Sets `verdict` to what shows the method is not in use, or leaves it empty.
im_check_in_use()
{
    local im=$1 plugin=
    case $im in
    ibus) plugin=ibusplatforminputcontext ;;
    fcitx5) plugin=fcitx5platforminputcontext ;;
    esac
    if [ -n "$plugin" ] && ! grep -q "$plugin" "/proc/$HARNESS_GAME_PID/maps"; then
        verdict="Qt's $im module is not loaded"
    elif [ "$im" = ibus ] && ! harness_within 10 im_game_on_ibus; then
        verdict="the game is not connected to ibus"
    elif [ "$im" = fcitx5 ] && ! im_fcitx5_focused; then
        verdict="fcitx5 has no focused input context of the game's: $(im_fcitx5_contexts | tr '\n' ' ')"
    elif [ "$im" = fcitx5-wayland ]; then
        if grep -qE 'ibusplatforminputcontext|fcitx5platforminputcontext' "/proc/$HARNESS_GAME_PID/maps"; then
            verdict="the game loaded a Qt input-method module with none set"
        elif ! im_fcitx5_has 'frontend:wayland_v2'; then
            verdict="fcitx5 is no longer the compositor's input method"
        else
            # Whether the game's text input reaches fcitx5 through the
            # compositor: its context has the focus only if it does.
            harness_log "fcitx5's contexts with the game focused: $(im_fcitx5_contexts | tr '\n' ' ')"
        fi
    fi
}

im_label2_burst=
# One row: sets `verdict` to "held", or to what went wrong.
im_row()
{
    local im=$1 label1_start label2_start label2_one label2_now try
    verdict=
    im_start "$im"
    im_start_game "${IM_SETTINGS[@]}"
    im_check_in_use "$im"
    [ -z "$verdict" ] || return 0
    label1_start=$(im_signature "${BOARD_LABEL1[@]}")
    label2_start=$(im_signature "${BOARD_LABEL2[@]}")

    im_keys m
    harness_within 10 im_settled_off "$label2_start" "${BOARD_LABEL2[@]}" || { verdict="M counted no miss"; return 0; }
    label2_one=$(im_signature "${BOARD_LABEL2[@]}")
    # shellcheck disable=SC2046 # one word a key
    im_keys $(printf 'm %.0s' $(seq $((IM_BURST - 1))))
    harness_within 10 im_settled_off "$label2_one" "${BOARD_LABEL2[@]}" || { verdict="the burst of M counted no miss"; return 0; }
    label2_now=$(im_signature "${BOARD_LABEL2[@]}")
    if [ -z "$im_label2_burst" ]; then
        im_label2_burst=$label2_now
    elif [ "$label2_now" != "$im_label2_burst" ]; then
        verdict="$IM_BURST presses of M did not count as they do in the first row"
        return 0
    fi

    im_via
    for try in 1 2 3 4 5; do
        harness_wait_for 10 "lane 1 red" im_lane1_lit
        im_keys w
        harness_within 2 im_label1_differs "$label1_start" && break
        harness_log "$im: W came after lane 1 had timed out (try $try)"
    done
    if ! im_label1_differs "$label1_start"; then
        verdict="W scored no hit on the red lane 1 in 5 tries"
    elif [ "$(im_signature "${BOARD_LABEL1[@]}")" != "$label2_one" ]; then
        verdict="Label1 does not show one hit"
    elif ! harness_game_running; then
        verdict="the game ended"
    else
        verdict=held
    fi
}

# Plays every row, each in a game and a session bus of its own; fails the
# test naming the rows that did not hold.
im_run_rows()
{
    local rows=("$@") im verdict failures=()
    [ -z "${IM_ROWS:-}" ] || read -r -a rows <<<"$IM_ROWS"
    for im in "${rows[@]}"; do
        im_row "$im"
        harness_stop_game
        im_stop
        harness_log "$im: $verdict"
        [ "$verdict" = held ] || failures+=("$im")
    done
    [ "${#failures[@]}" = 0 ] || harness_fail "input methods under which keys did not hold: ${failures[*]}"
}
