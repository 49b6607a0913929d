# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# shellcheck shell=bash disable=SC2154 # the variables of session.sh, which sources this
# The KDE Plasma rows where the game is a native Wayland client of KWin
# (VARIANT kde-wayland, kde-dark-wayland: Breeze, Breeze Dark), sourced by
# session.sh, whose as, record, wait_until and the harness it uses.
#
# KWin composes headless with QPainter wherever it has no DRM render node
# (no GPU, as on the machines here): its ScreenShot2 D-Bus service and
# its screencasts are then not there, both being OpenGL's. So KWin runs
# here on its X11 backend, its one output a window of an Xvfb, and the
# pixels are that window's: what KWin composed, its Breeze title bars
# included. Keys and clicks go through KWin's fake input protocol
# (kwin-input, physical keys by evdev code, read through KWin's keymap;
# KWin offers no zwp_virtual_keyboard_v1); windows, their captions and
# places come from KWin's own script engine (kwin.py).

scheme=BreezeLight
[ "$variant" = kde-dark-wayland ] && scheme=BreezeDark
mkdir -p "$home/.config"
{ cat "/usr/share/color-schemes/$scheme.colors"
  printf '\n[General]\nColorScheme=%s\n[KDE]\nwidgetStyle=Breeze\n' "$scheme"; } >"$home/.config/kdeglobals"
chown -R "$user:" "$home/.config"
# Breeze's own shapes, which the board's judge allows (on-desktop.sh).
compgen -G "/usr/lib/*/qt6/plugins/styles/*breeze*" >/dev/null && echo breeze >"$out/style"

# kwin-input, built here against the system's protocol files.
protocol=/usr/share/plasma-wayland-protocols/fake-input.xml
input=$here/kwin-input
if ! { wayland-scanner client-header "$protocol" "$here/fake-input-client-protocol.h" \
    && wayland-scanner private-code "$protocol" "$here/fake-input-protocol.c" \
    && gcc -O2 -Wall -Wextra -Werror -I"$here" -o "$input" "$here/kwin-input.c" "$here/fake-input-protocol.c" \
        -lwayland-client; } >"$out/build.log" 2>&1; then
    record session FAIL "kwin-input did not build: $(tail -n 3 "$out/build.log" | tr '\n' ' ')"
    exit 1
fi

fifo=$out/displayfd
mkfifo "$fifo"
as Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >"$out/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 30 number <"$fifo"
xdisplay=:$number
as env DISPLAY="$xdisplay" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 kwin_wayland --x11-display "$xdisplay" \
    --width 1024 --height 768 --socket wayland-desktop >"$out/wm.log" 2>&1 &
pids+=($!)
session_env+=(WAYLAND_DISPLAY=wayland-desktop)
kwin() { as python3 "$here/kwin.py" "$@"; }
kwin_ready() { test -S "$run/wayland-desktop" && kwin windows "$out/wm.log" >/dev/null 2>&1; }
wait_until 30 kwin_ready || { record session FAIL "KWin did not start: $(tail -n 3 "$out/wm.log" | tr '\n' ' ')"; exit 1; }
# KWin's output on the X display: ORIGIN_X ORIGIN_Y.
read -r ox oy < <(as env DISPLAY="$xdisplay" xwininfo -root -children \
    | sed -nE 's/.*"KDE Wayland Compositor.*\+(-?[0-9]+)\+(-?[0-9]+)$/\1 \2/p' | head -n 1)
[ -n "$oy" ] || { record session FAIL "no output window of KWin on $xdisplay"; exit 1; }
echo "" | as "$input" >"$out/input.log" 2>&1 \
    || { record session FAIL "no fake input: $(cat "$out/input.log")"; exit 1; }
record session PASS "$variant: kwin_wayland on $xdisplay, wayland-desktop, fake input"

# Physical keys by evdev code (a US keyboard's places).
declare -A code=([w]=17 [s]=31 [x]=45 [o]=24 [k]=37 [m]=50 [Tab]=15 [Shift]=42 [Return]=28 [space]=57
    [Escape]=1)
# keys NAME...: each pressed and released; shift+NAME with Shift held.
keys()
{
    local name line=
    for name in "$@"; do
        if [[ $name == shift+* ]]; then
            line+=" +${code[Shift]} ${code[${name#shift+}]} -${code[Shift]}"
        else
            line+=" ${code[$name]}"
        fi
    done
    echo "$line" | as "$input" >>"$out/input.log" 2>&1
}
# click X Y: the left button at X,Y on the desktop.
click() { echo "@$1,$2 click" | as "$input" >>"$out/input.log" 2>&1; }

# game_windows: the game's windows, one a line: UUID X Y W H CAPTION.
game_windows()
{
    local uuid pid x y w h caption
    while read -r uuid pid _ x y w h caption; do
        [ "$pid" = "$HARNESS_GAME_PID" ] && echo "$uuid $x $y $w $h $caption"
    done < <(kwin windows "$out/wm.log" 2>>"$out/kwin.log")
}
is_active()
{
    kwin windows "$out/wm.log" 2>>"$out/kwin.log" \
        | awk -v p="$HARNESS_GAME_PID" -v u="$1" '$1 == u && $2 == p && $3 == "true" {found = 1} END {exit !found}'
}
WIN=() BOX=() box_uuid='' box_caption=''
find_form1() { read -r -a WIN < <(game_windows | awk '$6 == "Form1" && NF == 6'); [ "${#WIN[@]}" = 6 ]; }
# The verdict box: the game's window besides Form1.
find_box()
{
    local line
    line=$(game_windows | awk '!($6 == "Form1" && NF == 6)' | head -n 1)
    read -r -a BOX <<<"$line"
    [ "${#BOX[@]}" -gt 5 ] || return 1
    box_uuid=${BOX[0]} box_caption=$(cut -d' ' -f6- <<<"$line")
}
# grab FILE UUID X Y W H: that window's client area, as KWin composed it.
grab()
{
    as env DISPLAY="$xdisplay" import -window root -crop "$5x$6+$((ox + $3))+$((oy + $4))" +repage -depth 8 \
        png:- >"$1"
}
# The board, for pixels, faces and signature (session.sh).
board_grab() { grab "$1" "${WIN[@]}"; }
painted()
{
    local a b
    [ "$(pixels 2,2)" != 000000 ] || return 1
    a=$(signature 0 0 "${WIN[3]}" "${WIN[4]}") || return 1
    sleep 0.1
    b=$(signature 0 0 "${WIN[3]}" "${WIN[4]}") || return 1
    [ "$a" = "$b" ]
}
press_via() { click $((WIN[1] + BOARD_VIA[0])) $((WIN[2] + BOARD_VIA[1])); }
start_game()
{
    WIN=()
    harness_launch_game setpriv --reuid="$user" --regid="$user" --init-groups env -i "${session_env[@]}" \
        QT_QPA_PLATFORM=wayland XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=6 \
        QT_QPA_PLATFORMTHEME=kde /usr/games/riflessi
    wait_until 30 find_form1 || return 1
    wait_until 30 painted
}

# The board as it opens.
if start_game; then
    size=${WIN[3]}x${WIN[4]}
    grab "$out/start.png" "${WIN[@]}"
    read -r png < <(convert "$out/start.png" -format '%wx%h\n' info:)
    # The output's scale is 1: its logical pixels are the grab's.
    [ "$size" = 469x384 ] && [ "$png" = 469x384 ] && record board.size PASS "$size at scale 1" \
        || record board.size FAIL "client area $size (grabbed $png), not 469x384"
    check_faces

    check6_marked() { [ "$(signature "${BOARD_CHECK6[@]}")" != "$(signature "${BOARD_CHECK5[@]}")" ]; }
    if ! wait_until 10 is_active "${WIN[0]}"; then
        record focus.check6 FAIL "KWin never made Form1 active"
    elif wait_until 10 check6_marked; then
        record focus.check6 PASS "the mark on Check6 once active"
    else
        grab "$out/focus.png" "${WIN[@]}"
        keys Tab shift+Tab
        if wait_until 5 check6_marked; then
            # Breeze marks a check box's focus only once the keyboard moved it.
            record focus.check6 PASS "Breeze: the mark on Check6 after the first Tab, Shift+Tab (none before: focus.png)"
        else
            record focus.check6 FAIL "no mark on Check6 once active, nor after Tab, Shift+Tab (focus.png)"
        fi
    fi

    # A miss before "Via": M on light grey Command6; then a hit, W on red Command1.
    label1=$(signature "${BOARD_LABEL1[@]}") label2=$(signature "${BOARD_LABEL2[@]}")
    keys m
    label2_moved() { [ "$(signature "${BOARD_LABEL2[@]}")" != "$label2" ]; }
    if wait_until 5 label2_moved && [ "$(signature "${BOARD_LABEL1[@]}")" = "$label1" ]; then
        record keys.miss PASS "m on light grey Command6 counted on Label2"
    else
        record keys.miss FAIL "m on light grey Command6: Label2 $(label2_moved && echo changed || echo unchanged), Label1 $([ "$(signature "${BOARD_LABEL1[@]}")" = "$label1" ] && echo unchanged || echo changed)"
    fi
    label1=$(signature "${BOARD_LABEL1[@]}")
    press_via
    keep_lit() { cp "$out/pixels.png" "$out/lit.png"; }
    # watch_hit X Y: that point of the board red on the Xvfb, then W.
    watch_hit() { as "$here/pixel-key" "$xdisplay" root $((ox + WIN[1] + $1)) $((oy + WIN[2] + $2)) "$BOARD_LIT" 30000 && keys w; }
    check_hit keys keep_lit watch_hit
    harness_stop_game
else
    record board.size FAIL "no painted window Form1 (window ${WIN[*]:-none})"
fi

# The verdict: 100 misses, Via, the box; the lanes' keys leave it open, then
# one way of answering OK ends the game with status 0.
open_verdict()
{
    BOX=()
    start_game || return 1
    local label2
    label2=$(signature "${BOARD_LABEL2[@]}")
    # shellcheck disable=SC2046 # one word a key
    keys $(printf 'm %.0s' $(seq 100))
    label2_moved() { [ "$(signature "${BOARD_LABEL2[@]}")" != "$label2" ] && painted; }
    wait_until 20 label2_moved || return 1
    press_via
    wait_until 30 find_box
}
box_open() { game_windows | grep -q "^$box_uuid "; }
if open_verdict; then
    [ "$box_caption" = "NON CI CREDO... RITIRATIII !!!!" ] && record verdict.title PASS "$box_caption" \
        || record verdict.title FAIL "\"$box_caption\""
    box_painted() { grab "$out/box.png" "${BOX[@]}" && [ "$(convert "$out/box.png" -format '%[hex:p{2,2}]' info:)" != 000000 ]; }
    wait_until 10 box_painted
    as env DISPLAY="$xdisplay" import -window root -depth 8 png:- >"$out/output.png"
    echo "the box: ${BOX[*]}" >>"$out/kwin.log"
    keys w s x o k m shift+w shift+s shift+x shift+o shift+k shift+m
    # Nothing may close it: watched for 1.5 s after the last key.
    check_box_stays_open box_open
else
    record verdict.title FAIL "the verdict box did not open"
fi
harness_stop_game

# The box's OK button: the bounding box of what differs from the box's
# background in its lower right quarter, as X Y of its centre on the desktop.
ok_button()
{
    grab "$out/ok.png" "${BOX[@]}" || return 1
    local w=${BOX[3]} h=${BOX[4]} trim
    trim=$(convert "$out/ok.png" -crop "$((w / 2))x$((h / 3))+$((w / 2))+$((h - h / 3))" +repage \
        -fuzz 6% -format '%@' info:)
    [[ $trim =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    echo "$((BOX[1] + w / 2 + BASH_REMATCH[3] + BASH_REMATCH[1] / 2))" \
        "$((BOX[2] + h - h / 3 + BASH_REMATCH[4] + BASH_REMATCH[2] / 2))"
}
for answer in Return space Escape click; do
    if ! open_verdict; then
        record "verdict.ok-$answer" FAIL "the verdict box did not open"
        harness_stop_game
        continue
    fi
    if [ "$answer" = click ]; then
        if read -r bx by < <(ok_button); then
            click "$bx" "$by"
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

# Closing the window the way KWin does (its close button's request).
if start_game; then
    kwin close "$out/wm.log" "${WIN[0]}" 2>>"$out/kwin.log"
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
