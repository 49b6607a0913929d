# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154,SC2034 # the variables of session.sh, which sources it

# Sourced by session.sh for the variant weston-x11: the game on X11 through
# weston's Xwayland, weston on its X11 backend (not headless) in an Xvfb of
# its own, its desktop shell, so that weston has a seat: keys and clicks sent
# to that Xvfb through XTEST are weston's keyboard and pointer, and reach the
# game through weston and Xwayland as a real keyboard's do. weston's own
# window manager activates the game's windows. DISPLAY is weston's Xwayland,
# where the game's windows are found and grabbed; OUTER is the Xvfb.

weston_x11=(--backend=x11 --renderer=pixman)
weston --help 2>&1 | grep -q -- x11-backend.so && weston_x11=(--backend=x11-backend.so --use-pixman)
fifo=$out/displayfd
mkfifo "$fifo"
# (At :99, clear of the display :0 where weston 10 sets its Xwayland, taken or not.)
as Xvfb :99 -displayfd 3 -screen 0 1100x800x24 -nolisten tcp -noreset 3>"$fifo" >"$out/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 30 number <"$fifo"
OUTER=:$number
DISPLAY=$OUTER
wait_until 30 x_ready || { record session FAIL "no Xvfb: $(tail -n 3 "$out/xvfb.log")"; exit 1; }
as env DISPLAY="$OUTER" weston "${weston_x11[@]}" --xwayland --width=1024 --height=768 --socket=wayland-desktop \
    --log="$out/wm.log" >/dev/null 2>&1 &
pids+=($!)
xwayland_display() { DISPLAY=$(x_display_from_log "$out/wm.log" "xserver listening on display :[0-9]+"); [ -n "$DISPLAY" ]; }
wait_until 30 xwayland_display || DISPLAY=
grab_mode=window
# weston's output fills the Xvfb's top left, 1024x768, the Xvfb's right and
# bottom edges beyond it. weston 10 moves its pointer by the X pointer's
# motion from where it last entered weston's window: the pointer enters it
# once, from the edge, for weston's pointer to be where the X pointer is.
as env DISPLAY="$OUTER" xdotool mousemove 1060 780 mousemove 512 384

# Input on the Xvfb: weston's seat.
outer() { as env DISPLAY="$OUTER" xdotool "$@"; }
# The pointer where Xwayland has it: X Y on its root.
inner_pointer() { x xdotool getmouselocation --shell | awk -F= '$1 == "X" {x = $2} $1 == "Y" {y = $2} END {print x, y}'; }
pointer_at() { [ "$(inner_pointer)" = "$1 $2" ]; }
# session.sh's ways of input, here, once it has defined its own.
# shellcheck disable=SC2317 # (called by session.sh)
weston_xwayland_input()
{
    input() { outer "$@"; }
    # point_in WINDOW X Y: the pointer moved on the Xvfb to that client
    # point of the window, until weston's Xwayland has it there.
    point_in()
    {
        local g
        read -r -a g < <(WIN=$1 geometry)
        outer mousemove "$((g[0] + $2))" "$((g[1] + $3))"
        wait_until 5 pointer_at "$((g[0] + $2))" "$((g[1] + $3))"
    }
    # (On weston 14, a click on a new window that the pointer entered a
    # moment before did not press Via, at times, though the game got it: the
    # pointer is put on the game's window as soon as it is active.)
    click_in() { point_in "$@" && outer click 1; }
    # weston's window manager activates a window once it maps it; the
    # pointer is then moved onto it, on a bare spot, as a player's hand does.
    activate() { wait_until 10 is_active "$WIN" && point_in "$WIN" "${BOARD_REST[@]}"; }
    activate_box() { wait_until 10 is_active "$BOX" || true; }
}
