#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Keys through an input method on X11: with ibus or fcitx5 running on a
# session bus of the test's own, and Qt's input-method module set as those
# desktops set it (QT_IM_MODULE, XMODIFIERS), every key reaches the game at
# once: a burst of M before "Via" counts exactly as many misses as without
# one, none of them held back, and W on the red lane 1 scores a hit.
#
# A row is the input method: none, ibus or fcitx5 (IM_ROWS). The first row
# gives the counters' looks that the others must show; it is "none" by default.
source "$(dirname "$0")/lib.sh"
read -r -a ROWS <<<"${IM_ROWS:-none ibus fcitx5}"
BURST=20
e2e_begin
e2e_start_x
IM_BUS_PID=
IM_PID=
trap 'status=$?; im_stop; e2e_cleanup "$status"' EXIT

settled_off()
{
    local a rect=("${@:2}")
    a=$(e2e_signature "${rect[@]}") && [ "$a" != "$1" ] && sleep 0.15 \
        && [ "$(e2e_signature "${rect[@]}")" = "$a" ]
}
lane1_lit() { [ "$(e2e_faces 1)" = "$BOARD_LIT" ]; }
label1_differs() { [ "$(e2e_signature "${BOARD_LABEL1[@]}")" != "$1" ]; }
bus_has() { dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'; }
# The game holds a connection to ibus's own bus, whose address ibus wrote.
game_on_ibus()
{
    local address socket inodes
    address=$(sed -n 's/^IBUS_ADDRESS=unix:abstract=\([^,]*\).*/\1/p' "$IM_HOME"/.config/ibus/bus/* 2>/dev/null)
    [ -n "$address" ] || return 1
    inodes=$(find "/proc/$HARNESS_GAME_PID/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null | tr -dc '0-9\n')
    # A client's end is listed with its peer's inode; the daemon's end with the address.
    for socket in $(ss -xa | awk -v a="@$address" '$5 == a { print $8 }'); do
        grep -qx "$socket" <<<"$inodes" && return 0
    done
    return 1
}

# Starts the row's input method with a session bus and a home of its own;
# sets IM_SETTINGS to the game's environment.
im_start()
{
    local im=$1 bus
    IM_HOME=$HARNESS_WORK/home-$im
    mkdir -p "$IM_HOME"
    IM_SETTINGS=(HOME="$IM_HOME" XDG_CONFIG_HOME="$IM_HOME/.config")
    [ "$im" != none ] || return 0
    bus=$(HOME=$IM_HOME dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
    IM_BUS_PID=${bus##*$'\n'}
    # In a process group of its own, helpers included, so that it stops whole.
    case $im in
    ibus)
        HOME=$IM_HOME setsid ibus-daemon --panel=disable --replace >"$HARNESS_WORK/ibus.log" 2>&1 &
        IM_PID=$!
        harness_wait_for 20 "ibus to answer" eval 'HOME=$IM_HOME ibus engine xkb:us::eng >/dev/null 2>&1'
        IM_SETTINGS+=(QT_IM_MODULE=ibus XMODIFIERS=@im=ibus)
        ;;
    fcitx5)
        HOME=$IM_HOME XDG_CONFIG_HOME=$IM_HOME/.config setsid fcitx5 -r >"$HARNESS_WORK/fcitx5.log" 2>&1 &
        IM_PID=$!
        harness_wait_for 20 "fcitx5 on the session bus" bus_has org.fcitx.Fcitx5
        IM_SETTINGS+=(QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx)
        ;;
    *) harness_fail "no such input method: $im" ;;
    esac
    IM_SETTINGS+=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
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
    unset DBUS_SESSION_BUS_ADDRESS
}

label2_burst=
# One row: sets `verdict` to "held", or to what went wrong.
row()
{
    local im=$1 label1_start label2_start label2_one label2_now try plugin
    im_start "$im"
    e2e_start_game "${IM_SETTINGS[@]}"
    e2e_point_at "${BOARD_REST[@]}"
    harness_wait_for 10 "the board to settle with the pointer in it" e2e_painted
    case $im in
    ibus) plugin=ibusplatforminputcontext ;;
    fcitx5) plugin=fcitx5platforminputcontext ;;
    *) plugin= ;;
    esac
    if [ -n "$plugin" ] && ! grep -q "$plugin" "/proc/$HARNESS_GAME_PID/maps"; then
        verdict="Qt's $im module is not loaded"
        return 0
    fi
    if [ "$im" = ibus ] && ! harness_within 10 game_on_ibus; then
        verdict="the game is not connected to ibus"
        return 0
    fi
    label1_start=$(e2e_signature "${BOARD_LABEL1[@]}")
    label2_start=$(e2e_signature "${BOARD_LABEL2[@]}")

    e2e_keys m
    harness_within 10 settled_off "$label2_start" "${BOARD_LABEL2[@]}" || { verdict="M counted no miss"; return 0; }
    label2_one=$(e2e_signature "${BOARD_LABEL2[@]}")
    e2e_keys $(printf 'm %.0s' $(seq $((BURST - 1))))
    harness_within 10 settled_off "$label2_one" "${BOARD_LABEL2[@]}" || { verdict="the burst of M counted no miss"; return 0; }
    label2_now=$(e2e_signature "${BOARD_LABEL2[@]}")
    if [ -z "$label2_burst" ]; then
        label2_burst=$label2_now
    elif [ "$label2_now" != "$label2_burst" ]; then
        verdict="$BURST presses of M did not count as they do in the first row (${ROWS[0]})"
        return 0
    fi

    e2e_click_at "${BOARD_VIA[@]}"
    e2e_point_at "${BOARD_REST[@]}"
    for try in 1 2 3 4 5; do
        harness_wait_for 10 "lane 1 red" lane1_lit
        e2e_keys w
        harness_within 2 label1_differs "$label1_start" && break
        harness_log "$im: W came after lane 1 had timed out (try $try)"
    done
    if ! label1_differs "$label1_start"; then
        verdict="W scored no hit on the red lane 1 in 5 tries"
    elif [ "$(e2e_signature "${BOARD_LABEL1[@]}")" != "$label2_one" ]; then
        verdict="Label1 does not show one hit"
    elif ! harness_game_running; then
        verdict="the game ended"
    else
        verdict=held
    fi
}

failures=()
for im in "${ROWS[@]}"; do
    row "$im"
    harness_stop_game
    im_stop
    harness_log "$im: $verdict"
    [ "$verdict" = held ] || failures+=("$im")
done
[ "${#failures[@]}" = 0 ] || harness_fail "input methods under which keys did not hold: ${failures[*]}"
