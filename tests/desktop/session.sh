#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# One desktop's session in the Debian system it was installed in, run there
# as root by on-desktop.sh: the desktop starts headless as the user "player",
# the installed game (/usr/games/riflessi) is played in it with real input,
# and each check writes one line "CHECK<TAB>PASS|FAIL|SKIP<TAB>DETAIL" to
# OUT/results. The grabs the host judges (riflessi-board-scan, contrast) are
# left in OUT: start.png, lit.png, box.png. Checks go on after a failure, so
# that the matrix shows every one.
#
# VARIANT names a desktop and the way the game meets it:
#   xfce          xfwm4, its compositor on (its selection held), on Xvfb; the game on X11
#   gnome-x11     mutter headless; the game through its Xwayland
#   kde-x11       kwin_wayland --virtual, Breeze; the game through its Xwayland
#                 (Plasma 5: Qt's own KDE theme and Fusion, which Qt 6 meets there)
#   kde-dark-x11  the same under the Breeze Dark colour scheme
#   weston-x11    weston's x11 backend on Xvfb, with a seat; the game through its
#                 Xwayland (weston-xwayland.sh)
#   gnome-wayland mutter headless; the game as its native Wayland client
#                 (gnome-wayland.sh)
#   kde-wayland, kde-dark-wayland  KWin, Breeze, Breeze Dark; the game a native
#                 Wayland client (kde-wayland.sh)
#   weston-wayland  the same backend; the game as a native Wayland client
#   weston-wayland-keys  weston's x11 backend on Xvfb, with a seat; the game a
#                 native Wayland client played with keys (weston-keys.sh)
# Keys are XTEST events (xdotool), pixels come from ImageMagick's import:
# of the root window on Xvfb (what xfwm4's compositor presents), of the
# game's own windows under Xwayland (whose root window holds nothing).
# Usage: session.sh VARIANT OUT
set -euo pipefail
variant=$1 out=$2
here=$(dirname "$(realpath "$0")")
# shellcheck source-path=SCRIPTDIR source=../support/harness.sh
source "$here/harness.sh"
set +e

user=player
home=/home/$user
# (Not every such system has useradd.)
if ! id -u "$user" >/dev/null 2>&1; then
    echo "$user:x:1000:1000::$home:/bin/bash" >>/etc/passwd
    echo "$user:x:1000:" >>/etc/group
fi
mkdir -p "$home" && chown "$user:" "$home"
# The X servers' sockets, as the system's boot would make the folder.
[ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
run=/run/user/1000
mkdir -p "$run" && chown "$user:" "$run" && chmod 700 "$run"
# shellcheck disable=SC2034 # the work folder of harness.sh's game runner
HARNESS_WORK=$out
mkdir -p "$out"
chown "$user:" "$out"
: >"$out/results"
pids=()
cleanup()
{
    harness_stop_game
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
trap cleanup EXIT
trap "exit 130" INT TERM HUP

session_env=(PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME="$home" USER="$user"
    XDG_RUNTIME_DIR="$run" LC_ALL=C.UTF-8 DBUS_SESSION_BUS_ADDRESS="unix:path=$run/bus")
as() { setpriv --reuid="$user" --regid="$user" --init-groups env -i "${session_env[@]}" "$@"; }
# spawn COMMAND...: as, in the background, $! the command's own process (a
# function run with & is a shell of its own, the command its child).
spawn() { (exec setpriv --reuid="$user" --regid="$user" --init-groups env -i "${session_env[@]}" "$@") & }
record() { printf '%s\t%s\t%s\n' "$1" "$2" "${3//$'\n'/; }" >>"$out/results"; echo "session $variant: $1 $2 $3" >&2; }
# wait_until SECONDS COMMAND...: polls every 50 ms; status 1 on timeout.
wait_until()
{
    local deadline=$(($(harness_now_ms) + $1 * 1000))
    shift
    until "$@"; do
        [ "$(harness_now_ms)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# The session's bus, for the desktops that want one.
as dbus-daemon --session --address="unix:path=$run/bus" --nofork --nopidfile >"$out/dbus.log" 2>&1 &
pids+=($!)
wait_until 10 test -S "$run/bus" || { record session FAIL "no session bus"; exit 1; }

x_display_from_log() { grep -oE "$2" "$1" 2>/dev/null | grep -oE ':[0-9]+' | head -n 1; }
x_ready() { as env DISPLAY="$DISPLAY" xdpyinfo >/dev/null 2>&1; }

# The board's pixels, by the variant's board_grab FILE (the X11 paths: grab).
board_grab() { grab "$1"; }
# pixels X,Y...: each point's colour, a line each.
pixels()
{
    local format='' point
    board_grab "$out/pixels.png" || return 1
    for point in "$@"; do format+="%[hex:p{$point}]\n"; done
    convert "$out/pixels.png" -depth 8 -format "$format" info:
}
faces()
{
    local lane points=()
    for lane in "$@"; do points+=("${BOARD_FACE_X[lane]},${BOARD_FACE_Y[lane]}"); done
    pixels "${points[@]}"
}
# signature X Y W H: a digest of that part of the board.
signature()
{
    board_grab "$out/sig.png" || return 1
    convert "$out/sig.png" -crop "$3x$4+$1+$2" +repage -format '%#' info:
}
# board.faces: Command6 light grey at start, the other lanes neither grey nor red.
check_faces()
{
    local f lane face bad=
    mapfile -t f < <(faces 1 2 3 4 5 6)
    [ "${f[5]}" = "$BOARD_IDLE" ] || bad+=" Command6 ${f[5]}"
    for lane in 1 2 3 4 5; do
        face=${f[lane - 1]}
        [ "$face" != "$BOARD_IDLE" ] && [ "$face" != "$BOARD_LIT" ] || bad+=" Command$lane $face"
    done
    [ -z "$bad" ] && record board.faces PASS "${f[*]}" || record board.faces FAIL "${bad# }"
}
# check_box_stays_open OPEN: verdict.lane-keys, once they were sent: nothing
# may close the box (as the command OPEN tells) nor end the game, for 1.5 s.
check_box_stays_open()
{
    local until_ms=$(($(harness_now_ms) + 1500)) stayed=1
    while [ "$(harness_now_ms)" -lt "$until_ms" ]; do
        "$1" && harness_game_running || { stayed=0; break; }
        sleep 0.1
    done
    [ "$stayed" = 1 ] && record verdict.lane-keys PASS "open after w s x o k m W S X O K M" \
        || record verdict.lane-keys FAIL "closed by a lane key (the game's status $(cat "$out/game.status" 2>/dev/null))"
}

# check_hit SEND KEEP [WATCH]: keys.hit, once Via is pressed with Label1
# read into $label1: W (sent by the command SEND) while Command1 is red. A
# lane stays red for as little as 40 ms, which a key seen red may miss: up to
# five times red. KEEP keeps the first red grab ($out/pixels.png) as
# $out/lit.png. After that first grab, the command WATCH X Y (the board's
# point of Command1's face), where a row has one, waits for it red and sends
# W itself, at once: under load, a grab and a new process for the key took
# longer than the lane stayed red.
check_hit()
{
    local tries=0 hit=0
    lane1_lit() { [ "$(faces 1)" = "$BOARD_LIT" ]; }
    label1_moved() { [ "$(signature "${BOARD_LABEL1[@]}")" != "$label1" ]; }
    lit_and_sent()
    {
        if [ "$tries" -gt 0 ] && [ -n "${3:-}" ]; then
            "$3" "${BOARD_FACE_X[1]}" "${BOARD_FACE_Y[1]}"
        else
            wait_until 30 lane1_lit && "$1" w
        fi
    }
    while [ "$hit" = 0 ] && [ "$tries" -lt 5 ] && lit_and_sent "$@"; do
        tries=$((tries + 1))
        [ "$tries" = 1 ] && "$2"
        wait_until 5 label1_moved && hit=1
    done
    if [ "$hit" = 1 ]; then
        record keys.hit PASS "w on red Command1 counted on Label1 (on red $tries)"
    elif [ "$tries" -gt 0 ]; then
        record keys.hit FAIL "w on red Command1 left Label1 as it was, $tries times"
    else
        record keys.hit FAIL "Command1 never exactly $BOARD_LIT after Via"
    fi
}

game_env=(QT_QPA_PLATFORM=xcb)
grab_mode=root
# The widget style the desktop gives, where its rules differ (see below).
style=
# weston's headless backend, its pixman renderer and its kiosk shell, as weston 13 and
# weston 10 name them.
weston_headless=(--backend=headless --renderer=pixman) weston_kiosk=--shell=kiosk
weston --help 2>&1 | grep -q -- headless-backend.so \
    && weston_headless=(--backend=headless-backend.so --use-pixman) weston_kiosk=--shell=kiosk-shell.so
case $variant in
xfce)
    fifo=$out/displayfd
    mkfifo "$fifo"
    as Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >"$out/xvfb.log" 2>&1 &
    pids+=($!)
    read -r -t 30 number <"$fifo"
    DISPLAY=:$number
    as env DISPLAY="$DISPLAY" xfwm4 --compositor=on --sm-client-disable >"$out/wm.log" 2>&1 &
    pids+=($!)
    wm_ready() { as env DISPLAY="$DISPLAY" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_until 30 wm_ready || { record session FAIL "xfwm4 did not start: $(tail -n 3 "$out/wm.log")"; exit 1; }
    # Its compositor runs: xfwm4 holds the compositing manager's selection.
    cm_owned() { as env DISPLAY="$DISPLAY" /opt/riflessi-desktop/cm-owner >"$out/cm-owner.txt" 2>&1; }
    if wait_until 10 cm_owned; then
        record compositor PASS "$(cat "$out/cm-owner.txt")"
    else
        record compositor FAIL "$(cat "$out/cm-owner.txt")"
    fi
    game_env+=(XDG_CURRENT_DESKTOP=XFCE)
    ;;
gnome-x11)
    as env XDG_SESSION_TYPE=wayland mutter --headless --virtual-monitor 1024x768 --wayland \
        >"$out/wm.log" 2>&1 &
    pids+=($!)
    mutter_display() { DISPLAY=$(x_display_from_log "$out/wm.log" "Using public X11 display :[0-9]+"); [ -n "$DISPLAY" ]; }
    wait_until 30 mutter_display || true
    # Its Xwayland admits the clients that hold mutter's cookie.
    for auth in "$run"/.mutter-Xwaylandauth.*; do
        [ -f "$auth" ] && session_env+=(XAUTHORITY="$auth")
    done
    grab_mode=window
    game_env+=(XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORMTHEME=gtk3)
    ;;
kde-x11 | kde-dark-x11)
    scheme=BreezeLight
    [ "$variant" = kde-dark-x11 ] && scheme=BreezeDark
    mkdir -p "$home/.config"
    { cat "/usr/share/color-schemes/$scheme.colors"
      printf '\n[General]\nColorScheme=%s\n[KDE]\nwidgetStyle=Breeze\n' "$scheme"; } >"$home/.config/kdeglobals"
    chown -R "$user:" "$home/.config"
    as env KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 kwin_wayland --virtual --xwayland --width 1024 --height 768 \
        --socket wayland-desktop >"$out/wm.log" 2>&1 &
    pids+=($!)
    DISPLAY=
    find_x() { local s; for s in /tmp/.X11-unix/X*; do [ -S "$s" ] && DISPLAY=:${s##*/X} && x_ready && return 0; done; return 1; }
    wait_until 30 find_x || true
    grab_mode=window
    # The window's face, as the scheme's window colour says.
    scheme_window=$(awk -F= '/^\[/ {group = $0} group == "[Colors:Window]" && $1 == "BackgroundNormal" {print $2}' \
        "/usr/share/color-schemes/$scheme.colors" | awk -F, '{printf "%02X%02X%02X", $1, $2, $3}')
    plasma=$(dpkg-query -W -f='${Version}' kwin-wayland | sed 's/^[0-9]*://; s/\..*//')
    if compgen -G "/usr/lib/*/qt6/plugins/styles/*breeze*" >/dev/null; then
        style=breeze
        game_env+=(XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION="$plasma" QT_QPA_PLATFORMTHEME=kde)
    else
        # Plasma 5 (Debian 12) has a platform theme and a Breeze style for Qt 5 alone: a Qt 6
        # program there meets Qt's own KDE theme, which reads kdeglobals' colours, and the
        # first of that theme's styles (Breeze, Oxygen, Fusion) that Qt 6 has here: Fusion.
        plugins=$(compgen -G "/usr/lib/*/qt6/plugins/platformthemes/*.so"; compgen -G "/usr/lib/*/qt6/plugins/styles/*.so")
        theme_note="Qt's own KDE theme, Fusion (Qt 6's platform theme and style plugins here: ${plugins:-none})"
        game_env+=(XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION="$plasma")
    fi
    echo "$style" >"$out/style"
    ;;
kde-wayland | kde-dark-wayland)
    # shellcheck source=kde-wayland.sh
    source "$here/kde-wayland.sh"
    exit 0
    ;;
weston-wayland)
    # The game as a native Wayland client of weston's kiosk shell, which
    # makes its window fill the output, the board at its top left; pixels from
    # weston's screenshooter (its --debug protocols, the pixman renderer: the
    # headless backend's own draws nothing). No input reaches a headless
    # weston: no key checks.
    shell=("$weston_kiosk") placed=
    if [ "$weston_kiosk" = --shell=kiosk-shell.so ]; then
        # weston 10's kiosk shell shows no window where there is no seat: its
        # desktop shell instead, no panel, the window found on the background.
        printf '[shell]\npanel-position=none\nbackground-color=0xff303030\n' >"$home/weston.ini"
        shell=(--shell=desktop-shell.so --config="$home/weston.ini")
        placed=1
    fi
    as weston "${weston_headless[@]}" "${shell[@]}" --width=1024 --height=768 --socket=wayland-desktop \
        --debug --log="$out/wm.log" >/dev/null 2>&1 &
    pids+=($!)
    wait_until 30 test -S "$run/wayland-desktop" || { record session FAIL "weston did not start: $(tail -n 3 "$out/wm.log")"; exit 1; }
    record session PASS "$variant on wayland-desktop"
    session_env+=(WAYLAND_DISPLAY=wayland-desktop)
    # shot: the output as a PNG in OUT/output.png.
    shot()
    {
        rm -f "$out"/wayland-screenshot*.png
        (cd "$out" && as weston-screenshooter >>"$out/shot.log" 2>&1) || return 1
        mv "$out"/wayland-screenshot*.png "$out/output.png" 2>/dev/null
    }
    # Painted and settled: the output is no longer black, and two shots agree.
    settled()
    {
        local a b
        shot && a=$(convert "$out/output.png" -format '%[hex:p{2,2}] %#' info:) || return 1
        [[ $a == 000000* ]] && return 1
        if [ -n "$placed" ]; then
            box=$(convert "$out/output.png" -format '%@' info:)
            [[ $box =~ ^([0-9]+)x && ${BASH_REMATCH[1]} -ge 100 && $box != 1024x768+0+0 ]] || return 1
        fi
        shot && b=$(convert "$out/output.png" -format '%[hex:p{2,2}] %#' info:) || return 1
        [ "$a" = "$b" ]
    }
    harness_launch_game setpriv --reuid="$user" --regid="$user" --init-groups \
        env -i "${session_env[@]}" QT_QPA_PLATFORM=wayland ${placed:+QT_WAYLAND_DISABLE_WINDOWDECORATION=1} \
        /usr/games/riflessi
    if ! wait_until 30 settled; then
        record board.size FAIL "no settled board on the output"
    elif [ -n "$placed" ]; then
        # The window without Qt's decorations: what differs from the background.
        box=$(convert "$out/output.png" -format '%@' info:)
        [ "${box%%+*}" = 469x384 ] && record board.size PASS "${box%%+*} at ${box#*+} (desktop shell)" \
            || record board.size FAIL "the window ${box%%+*}, not 469x384 (desktop shell)"
        convert "$out/output.png" -crop "$box" +repage "$out/start.png"
    else
        read -r size < <(convert "$out/output.png" -format '%wx%h\n' info:)
        record board.size SKIP "kiosk makes the window fill the output ($size); the board judged at its top left"
        convert "$out/output.png" -crop 469x384+0+0 +repage "$out/start.png"
    fi
    if [ -s "$out/start.png" ]; then
        mapfile -t f < <(for lane in 1 2 3 4 5 6; do
            convert "$out/start.png" -format "%[hex:p{${BOARD_FACE_X[lane]},${BOARD_FACE_Y[lane]}}]\n" info:; done)
        bad=
        [ "${f[5]}" = "$BOARD_IDLE" ] || bad+=" Command6 ${f[5]}"
        for lane in 1 2 3 4 5; do
            [ "${f[lane - 1]}" != "$BOARD_IDLE" ] && [ "${f[lane - 1]}" != "$BOARD_LIT" ] || bad+=" Command$lane ${f[lane - 1]}"
        done
        [ -z "$bad" ] && record board.faces PASS "${f[*]}" || record board.faces FAIL "${bad# }"
    fi
    harness_stop_game
    record session.end PASS "every check this compositor allows ran"
    exit 0
    ;;
gnome-wayland)
    # shellcheck source=SCRIPTDIR/gnome-wayland.sh
    source "$here/gnome-wayland.sh"
    ;;
weston-wayland-keys)
    # shellcheck source=weston-keys.sh
    source "$here/weston-keys.sh"
    exit 0
    ;;
weston-x11)
    # shellcheck source=weston-xwayland.sh
    source "$here/weston-xwayland.sh"
    ;;
*)
    record session FAIL "no variant $variant"
    exit 1
    ;;
esac
[ -n "${DISPLAY:-}" ] && wait_until 30 x_ready || { record session FAIL "no X server came up: $(tail -n 5 "$out/wm.log")"; exit 1; }
export DISPLAY
session_env+=(DISPLAY="$DISPLAY")
record session PASS "$variant on $DISPLAY"

x() { as "$@"; }
WIN='' GEOMETRY=
# The game's own windows, by its process id: mutter's frames are windows of
# another client, with the same title.
find_form1() { WIN=$(x xdotool search --all --onlyvisible --pid "$HARNESS_GAME_PID" --name '^Form1$' 2>/dev/null | head -n 1); [ -n "$WIN" ]; }
# The client area on the root window: X Y W H. (xdotool's position of a
# window that a window manager reparented is off by the frame's offset;
# xwininfo translates it to the root.)
geometry()
{
    x xwininfo -id "$WIN" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}
# grab FILE: the game's client area as a PNG.
grab()
{
    local g
    read -r -a g <<<"$GEOMETRY"
    if [ "$grab_mode" = root ]; then
        x import -window root -crop "${g[2]}x${g[3]}+${g[0]}+${g[1]}" +repage -depth 8 png:- >"$1"
    else
        x timeout 10 import -window "$WIN" -depth 8 png:- >"$1" 2>>"$out/grab.log"
    fi
}
painted()
{
    local a b
    [ "$(pixels 2,2)" != 000000 ] || return 1
    a=$(signature 0 0 469 384) || return 1
    sleep 0.1
    b=$(signature 0 0 469 384) || return 1
    [ "$a" = "$b" ]
}
# xdotool on the display whose XTEST is the keyboard and pointer.
input() { x xdotool "$@"; }
# click_in WINDOW X Y: a click at that client point of the window.
# (Without --sync: an Xwayland pointer need not follow XTEST's motion
# where xdotool looks for it, yet the click lands where it was sent.)
click_in() { input mousemove --window "$1" "$2" "$3" click 1; }
click_at() { click_in "$WIN" "$@"; }
keys() { input key --delay 20 "$@"; }
press_via() { click_at "${BOARD_VIA[@]}"; }
start_game()
{
    harness_launch_game setpriv --reuid="$user" --regid="$user" --init-groups \
        env -i "${session_env[@]}" "${game_env[@]}" /usr/games/riflessi
    wait_until 30 find_form1 || return 1
    GEOMETRY=$(geometry)
    wait_until 30 painted
}
# is_active WINDOW: active as the window manager says.
is_active() { x xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -qiE "# $(printf '0x%x' "$1")(,|$)"; }
activate() { x xdotool windowactivate --sync "$WIN" >/dev/null 2>&1 || true; }
activate_box() { x xdotool windowactivate --sync "$BOX" >/dev/null 2>&1 || true; }
[ "$variant" != weston-x11 ] || weston_xwayland_input

# The board as it opens.
if start_game; then
    read -r -a g <<<"$GEOMETRY"
    size=${g[2]}x${g[3]}
    [ "$size" = 469x384 ] && record board.size PASS "$size" || record board.size FAIL "client area $size, not 469x384"
    grab "$out/start.png"
    check_faces
    if [ -n "${scheme_window:-}" ]; then
        # (At the top left, outside Frame1, whose inside a style may shade.)
        frame=$(pixels 2,2)
        [ "${frame^^}" = "$scheme_window" ] && record theme.window PASS "the window $frame, $scheme's window colour${theme_note:+; $theme_note}" \
            || record theme.window FAIL "the window $frame, not $scheme's window colour $scheme_window${theme_note:+; $theme_note}"
    fi

    activate
    check6_marked() { [ "$(signature "${BOARD_CHECK6[@]}")" != "$(signature "${BOARD_CHECK5[@]}")" ]; }
    if ! wait_until 10 is_active "$WIN"; then
        record focus.check6 FAIL "never active: $(x xprop -root _NET_ACTIVE_WINDOW 2>&1)"
    elif wait_until 10 check6_marked; then
        record focus.check6 PASS "the mark on Check6 once active"
    else
        grab "$out/focus.png"
        # Does a Tab there and back bring the mark (a style that marks the
        # focus only once the keyboard moved it)?
        keys Tab shift+Tab
        if ! wait_until 5 check6_marked; then
            record focus.check6 FAIL "no mark on Check6 once active, nor after Tab, Shift+Tab (focus.png)"
        elif [ "$style" = breeze ]; then
            # Breeze marks a check box's focus only once the keyboard moved it.
            record focus.check6 PASS "Breeze: the mark on Check6 after the first Tab, Shift+Tab (none before: focus.png)"
        else
            record focus.check6 FAIL "no mark on Check6 once active, only after Tab, Shift+Tab (focus.png)"
        fi
    fi

    # A miss before "Via", where no lane moves: M on light grey Command6.
    label1=$(signature "${BOARD_LABEL1[@]}") label2=$(signature "${BOARD_LABEL2[@]}")
    keys m
    label2_moved() { [ "$(signature "${BOARD_LABEL2[@]}")" != "$label2" ]; }
    if wait_until 5 label2_moved && [ "$(signature "${BOARD_LABEL1[@]}")" = "$label1" ]; then
        record keys.miss PASS "m on light grey Command6 counted on Label2"
    else
        record keys.miss FAIL "m on light grey Command6: Label2 $(label2_moved && echo changed || echo unchanged), Label1 $([ "$(signature "${BOARD_LABEL1[@]}")" = "$label1" ] && echo unchanged || echo changed); the input focus on $(x xdotool getwindowfocus 2>&1), the game's window $WIN"
    fi
    # A hit after "Via": W while Command1 is red. (Lanes that time out meanwhile
    # count on Label2: only Label1 tells the hit.)
    label1=$(signature "${BOARD_LABEL1[@]}")
    press_via
    keep_lit() { cp "$out/pixels.png" "$out/lit.png"; }
    # watch_hit X Y: that point of the board red, then W, from one process,
    # on the display whose XTEST is the keyboard.
    watch_hit()
    {
        local g
        read -r -a g <<<"$GEOMETRY"
        if [ "$grab_mode" = root ]; then
            x "$here/pixel-key" "$DISPLAY" root $((g[0] + $1)) $((g[1] + $2)) "$BOARD_LIT" 30000 "${OUTER:-$DISPLAY}" w
        else
            x "$here/pixel-key" "$DISPLAY" "$WIN" "$1" "$2" "$BOARD_LIT" 30000 "${OUTER:-$DISPLAY}" w
        fi
    }
    check_hit keys keep_lit watch_hit
    harness_stop_game
else
    record board.size FAIL "no painted window Form1 (window ${WIN:-none}, $(file -b "$out/pixels.png" 2>/dev/null))"
    x xwininfo -root -tree >"$out/tree.txt" 2>&1
fi

# The verdict: 100 misses, Via, the box; the lanes' keys leave it open, then
# one way of answering OK ends the game with status 0.
BOX=
find_box() { BOX=$(x xdotool search --all --onlyvisible --pid "$HARNESS_GAME_PID" --name 'RITIRATIII' 2>/dev/null | head -n 1); [ -n "$BOX" ]; }
box_open() { x xdotool search --all --onlyvisible --pid "$HARNESS_GAME_PID" --name 'RITIRATIII' >/dev/null 2>&1; }
open_verdict()
{
    start_game || return 1
    activate
    local label2
    label2=$(signature "${BOARD_LABEL2[@]}")
    # shellcheck disable=SC2046 # one word a key
    input key --delay 5 $(printf 'm %.0s' $(seq 100))
    label2_moved() { [ "$(signature "${BOARD_LABEL2[@]}")" != "$label2" ] && painted; }
    wait_until 20 label2_moved || return 1
    press_via
    wait_until 30 find_box
}
if open_verdict; then
    title=$(x xdotool getwindowname "$BOX")
    [ "$title" = "NON CI CREDO... RITIRATIII !!!!" ] && record verdict.title PASS "$title" \
        || record verdict.title FAIL "\"$title\""
    x import -window "$BOX" -depth 8 png:- >"$out/box.png"
    activate_box
    keys w s x o k m W S X O K M
    check_box_stays_open box_open
else
    record verdict.title FAIL "the verdict box did not open"
fi
harness_stop_game

# The box's OK button: the bounding box of what differs from the box's
# background in its lower right quarter, as client X Y of its centre.
ok_button()
{
    x import -window "$BOX" -depth 8 png:- >"$out/ok.png" || return 1
    local w h trim
    read -r w h < <(convert "$out/ok.png" -format '%w %h\n' info:)
    trim=$(convert "$out/ok.png" -crop "$((w / 2))x$((h / 3))+$((w / 2))+$((h - h / 3))" +repage \
        -fuzz 6% -format '%@' info:)
    [[ $trim =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    echo "$((w / 2 + BASH_REMATCH[3] + BASH_REMATCH[1] / 2)) $((h - h / 3 + BASH_REMATCH[4] + BASH_REMATCH[2] / 2))"
}
for answer in Return space Escape click; do
    if ! open_verdict; then
        record "verdict.ok-$answer" FAIL "the verdict box did not open"
        harness_stop_game
        continue
    fi
    activate_box
    if [ "$answer" = click ]; then
        if read -r bx by < <(ok_button); then
            click_in "$BOX" "$bx" "$by"
        else
            record "verdict.ok-$answer" FAIL "no OK button found in the box"
            harness_stop_game
            continue
        fi
    else
        keys "$answer"
    fi
    if wait_until 20 harness_game_ended; then
        status=$(cat "$out/game.status")
        [ "$status" = 0 ] && record "verdict.ok-$answer" PASS "status 0" || record "verdict.ok-$answer" FAIL "status $status"
    else
        record "verdict.ok-$answer" FAIL "the game did not end"
    fi
    harness_stop_game
done

# Closing the window the way the window manager does.
if start_game; then
    x /opt/riflessi-desktop/wm-close "$WIN"
    if wait_until 20 harness_game_ended; then
        status=$(cat "$out/game.status")
        [ "$status" = 0 ] && record close PASS "status 0" || record close FAIL "status $status"
    else
        record close FAIL "the game did not end"
    fi
    harness_stop_game
else
    record close FAIL "no window"
fi

record session.end PASS "every check ran"
