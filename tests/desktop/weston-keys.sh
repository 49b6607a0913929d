# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154 # the variables of session.sh, which sources it

# Sourced by session.sh for the variant weston-wayland-keys: the game as a
# native Wayland client of weston's kiosk shell, weston on its X11 backend
# (not headless) in an Xvfb of its own, so that weston has a seat: keys and
# clicks sent to that Xvfb through XTEST are weston's keyboard and pointer.
# Kiosk makes the game's window fill weston's output, which fills the Xvfb
# at 0,0: the board lies at the root window's top left, read with import.
# The verdict box's title is the one the game sets on its xdg_toplevel
# (WAYLAND_DEBUG's record of the request).

# weston's X11 backend and the others it needs, as weston 13 and weston 10 name them.
weston_x11=(--backend=x11 --renderer=pixman --shell=kiosk)
weston --help 2>&1 | grep -q -- x11-backend.so && weston_x11=(--backend=x11-backend.so --use-pixman --shell=kiosk-shell.so)
fifo=$out/displayfd
mkfifo "$fifo"
as Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >"$out/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 30 number <"$fifo"
DISPLAY=:$number
session_env+=(DISPLAY="$DISPLAY")
wait_until 30 x_ready || { record session FAIL "no Xvfb: $(tail -n 3 "$out/xvfb.log")"; exit 1; }
as weston "${weston_x11[@]}" --width=1024 --height=768 --socket=wayland-desktop --log="$out/wm.log" >/dev/null 2>&1 &
pids+=($!)
wait_until 30 test -S "$run/wayland-desktop" || { record session FAIL "weston did not start: $(tail -n 3 "$out/wm.log")"; exit 1; }
session_env+=(WAYLAND_DISPLAY=wayland-desktop)
record session PASS "weston's x11 backend (not headless) on Xvfb $DISPLAY, kiosk shell; the game on wayland-desktop"

keys() { as xdotool key --delay 20 "$@"; }
click_at() { as xdotool mousemove "$1" "$2" click 1; }
# The pointer away from what is read: weston draws its cursor into the output.
park_pointer() { as xdotool mousemove 460 8; }
# Painted and settled: the board's Command6 light grey, and two reads agree.
painted()
{
    local a b
    [ "$(faces 6)" = "$BOARD_IDLE" ] || return 1
    a=$(signature 0 0 469 384) || return 1
    sleep 0.1
    b=$(signature 0 0 469 384) || return 1
    [ "$a" = "$b" ]
}
start_game()
{
    harness_launch_game setpriv --reuid="$user" --regid="$user" --init-groups \
        env -i "${session_env[@]}" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client /usr/games/riflessi
    park_pointer
    wait_until 30 painted
}
# The box: the game asked for its title, and it shows below the board, where
# the window is bare otherwise.
box_titled() { grep -qF 'set_title("NON CI CREDO... RITIRATIII !!!!")' "$out/game.err"; }
box_shown()
{
    as import -window root -depth 8 png:- >"$out/below.png" || return 1
    [ "$(convert "$out/below.png" -crop 1024x384+0+384 +repage -format '%k' info:)" -gt 1 ]
}
open_verdict()
{
    start_game || return 1
    local label2
    label2=$(signature "${BOARD_LABEL2[@]}")
    # shellcheck disable=SC2046 # one word a key
    as xdotool key --delay 5 $(printf 'm %.0s' $(seq 100))
    label2_moved() { [ "$(signature "${BOARD_LABEL2[@]}")" != "$label2" ] && painted; }
    wait_until 20 label2_moved || return 1
    click_at "${BOARD_VIA[@]}"
    park_pointer
    wait_until 30 box_titled && wait_until 10 box_shown
}
# The board, for pixels, faces and signature (session.sh): the whole screen.
board_grab() { as import -window root -depth 8 png:- >"$1"; }

if start_game; then
    record board.size SKIP "kiosk makes the window fill the output; the board judged at its top left"
    convert "$out/pixels.png" -crop 469x384+0+0 +repage "$out/start.png"
    check_faces
    check6_marked() { [ "$(signature "${BOARD_CHECK6[@]}")" != "$(signature "${BOARD_CHECK5[@]}")" ]; }
    if wait_until 10 check6_marked; then
        record focus.check6 PASS "the mark on Check6 (kiosk gives the window the keyboard)"
    else
        record focus.check6 FAIL "no mark on Check6"
    fi

    label1=$(signature "${BOARD_LABEL1[@]}") label2=$(signature "${BOARD_LABEL2[@]}")
    keys m
    label2_moved() { [ "$(signature "${BOARD_LABEL2[@]}")" != "$label2" ]; }
    if wait_until 5 label2_moved && [ "$(signature "${BOARD_LABEL1[@]}")" = "$label1" ]; then
        record keys.miss PASS "m on light grey Command6 counted on Label2"
    else
        record keys.miss FAIL "m on light grey Command6: Label2 $(label2_moved && echo changed || echo unchanged)"
    fi
    label1=$(signature "${BOARD_LABEL1[@]}")
    click_at "${BOARD_VIA[@]}"
    park_pointer
    # (The board at the output's top left.)
    keep_lit() { convert "$out/pixels.png" -crop 469x384+0+0 +repage "$out/lit.png"; }
    # watch_hit X Y: that point of the board red, then W, from one process.
    watch_hit() { as "$here/pixel-key" "$DISPLAY" root "$1" "$2" "$BOARD_LIT" 30000 "$DISPLAY" w; }
    check_hit keys keep_lit watch_hit
    harness_stop_game
else
    record board.size FAIL "no painted board at the output's top left"
fi

if open_verdict; then
    record verdict.title PASS "NON CI CREDO... RITIRATIII !!!! (the box's xdg_toplevel title)"
    keys w s x o k m W S X O K M
    check_box_stays_open box_shown
else
    record verdict.title FAIL "the verdict box did not open ($(box_titled && echo titled || echo no title), $(box_shown && echo shown || echo not shown))"
fi
harness_stop_game

for answer in Return space Escape; do
    if ! open_verdict; then
        record "verdict.ok-$answer" FAIL "the verdict box did not open"
        harness_stop_game
        continue
    fi
    keys "$answer"
    if wait_until 20 harness_game_ended; then
        status=$(cat "$out/game.status")
        [ "$status" = 0 ] && record "verdict.ok-$answer" PASS "status 0" || record "verdict.ok-$answer" FAIL "status $status"
    else
        record "verdict.ok-$answer" FAIL "the game did not end"
    fi
    harness_stop_game
done
record verdict.ok-click SKIP "OK's place in the box is not sought here"
record close SKIP "kiosk draws no decoration on the window, and weston asks no window to close"
record session.end PASS "every check this row has ran"
