# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# shellcheck shell=bash disable=SC2154 # out, run, user, here, variant: session.sh's

# The gnome-wayland variant of session.sh, sourced there: mutter headless,
# the game as a native Wayland client of it with the GTK platform theme.
# Eyes and hands come from mutter itself (mutter-remote.py): frames of its
# monitor over PipeWire, keys as evdev codes through mutter's keymap (the
# default "us" one), the pointer at monitor points. No client can ask mutter
# where a window lies: the game's window is what changed on the monitor when
# it mapped, its client area what lies below the title bar that Qt draws
# (Wayland windows under mutter draw their own). Titles and closings come
# from the client's side of the protocol (WAYLAND_DEBUG=client, in
# game.err): xdg_toplevel.set_title, .close and .destroy.
# Uses session.sh's as, record, wait_until, pids, out, user, session_env.

# Evdev codes of the keys, where the us keymap puts them.
declare -A code=([w]=17 [s]=31 [x]=45 [o]=24 [k]=37 [m]=50 [Tab]=15 [space]=57 [Return]=28 [Escape]=1
    [Shift]=42 [Alt]=56 [F4]=62)

spawn pipewire >"$out/pipewire.log" 2>&1
pids+=($!)
# Its socket before those who connect to it at their start.
wait_until 10 test -S "$run/pipewire-0" || { record session FAIL "pipewire did not start: $(tail -n 3 "$out/pipewire.log" | tr '\n' ' ')"; exit 1; }
spawn wireplumber >"$out/wireplumber.log" 2>&1
pids+=($!)
# The session manager in place before mutter's stream is made (one made
# before it had no frame in about one start in four): its second connection
# to pipewire, made once it is past loading its profile. Now and then,
# under load, wireplumber 0.5 spins at its start, its log ending at "Loading
# profile", and never links a stream; every pw-dump then waits on it (hence
# the timeout). That is the session manager's fault, not the game's: the row
# is skipped, saying so. (Started again in the same session, wireplumber
# spun every time.)
wireplumber_ready() { as timeout 5 pw-dump 2>/dev/null | grep -q '"application.name": "WirePlumber \[export\]"'; }
if ! wait_until 20 wireplumber_ready; then
    why="wireplumber never came up: its log ends at \"$(tail -n 1 "$out/wireplumber.log" | cut -c 1-120)\""
    record session SKIP "$why"
    record session.end SKIP "$why"
    exit 0
fi

# start_desktop: mutter, and mutter-remote.py on fd 7 (one command a line)
# and fd 8 (one answer a line); its first answer, once a frame of the
# monitor came, in $started (else what failed). Where no frame comes,
# mutter is started anew, up to three times, the failed start's logs kept
# as N.wm.log and N.remote.log. (Not wireplumber: one started again in the
# same session never came up. The streams seen sending no frame, however
# often mutter-remote connected again, were of the time when a spinning
# wireplumber passed for ready.)
desktop_pids=()
wayland=
start_desktop()
{
    # (MUTTER_DEBUG: the stream's states and frames, in wm.log.)
    spawn env XDG_SESSION_TYPE=wayland MUTTER_DEBUG=screen-cast mutter --headless --virtual-monitor 1024x768 --wayland \
        >"$out/wm.log" 2>&1
    desktop_pids+=($!)
    mutter_wayland() { wayland=$(grep -oE "Using Wayland display name '[^']+'" "$out/wm.log" | cut -d"'" -f2); [ -n "$wayland" ]; }
    wait_until 30 mutter_wayland && wait_until 10 test -S "$run/$wayland" \
        || { started="mutter did not start: $(tail -n 3 "$out/wm.log" | tr '\n' ' ')"; return 1; }
    rm -f "$out/remote.in" "$out/remote.out"
    mkfifo "$out/remote.in" "$out/remote.out"
    chown "$user:" "$out/remote.in" "$out/remote.out"
    spawn python3 "$here/mutter-remote.py" "$out/remote.in" "$out/remote.out" >"$out/remote.log" 2>&1
    desktop_pids+=($!)
    exec 7<>"$out/remote.in" 8<>"$out/remote.out"
    local answer='' remote_pid=${desktop_pids[-1]} deadline=$(($(harness_now_ms) + 60000))
    # (Until it answers, ends, or a minute passed.)
    until read -r -t 1 answer <&8; do
        kill -0 "$remote_pid" 2>/dev/null && [ "$(harness_now_ms)" -lt "$deadline" ] || break
    done
    [[ ${answer:-} == ok* ]] || { started="no frames or input from mutter: $(tail -n 3 "$out/remote.log" | tr '\n' ' ')"; return 1; }
    started=${answer#ok }
}
stop_desktop()
{
    local pid
    exec 7>&- 8>&-
    for pid in "${desktop_pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${desktop_pids[@]}"; do wait "$pid" 2>/dev/null; done
    desktop_pids=()
    # What the stopped mutter left: its sockets and its X displays' locks.
    rm -f "$run/wayland-"* /tmp/.X*-lock /tmp/.X11-unix/X*
}
trap 'stop_desktop; cleanup' EXIT
started='' attempt=1
until start_desktop; do
    for log in wm remote; do mv "$out/$log.log" "$out/$attempt.$log.log" 2>/dev/null; done
    stop_desktop
    [ "$attempt" -lt 3 ] || { record session FAIL "$started (3 starts)"; exit 1; }
    echo "gnome-wayland: start $attempt: $started" >&2
    attempt=$((attempt + 1))
done
[ "$attempt" = 1 ] || started+=", start $attempt of 3"
record session PASS "$variant on $wayland ($started)"
remote()
{
    local answer
    echo "$*" >&7
    read -r -t 20 answer <&8 || { echo "mutter-remote: no answer to $1" >>"$out/remote.log"; return 1; }
    [[ $answer == ok* ]] || { echo "mutter-remote: $1: $answer" >>"$out/remote.log"; return 1; }
}
# keys NAME...: each pressed and released; shift+NAME with Shift held.
keys()
{
    local name
    for name in "$@"; do
        if [[ $name == shift+* ]]; then
            remote key "+${code[Shift]}" "${code[${name#shift+}]}" || return 1
        else
            remote key "${code[$name]}" || return 1
        fi
    done
}
click_at() { remote move "$1" "$2" && sleep 0.1 && remote click; }

GEOMETRY=
# grab FILE [X Y W H]: the game's client area (or that rectangle of the monitor) as a PNG.
grab()
{
    # shellcheck disable=SC2086 # X Y W H
    remote shot "$1" ${2:-$GEOMETRY}
}
# Two frames a moment apart alike, and not the bare desktop.
settled()
{
    local a b
    remote shot "$out/monitor.png" && a=$(convert "$out/monitor.png" -format '%#' info:) || return 1
    [ "$a" != "$desktop" ] || return 1
    sleep 0.15
    remote shot "$out/monitor.png" && b=$(convert "$out/monitor.png" -format '%#' info:) || return 1
    [ "$a" = "$b" ]
}
# client BEFORE AFTER: X Y W H of the client area of the window that AFTER
# adds to BEFORE (the whole window's in OUT/window.txt): the largest patch of
# pixels that changed by more than 1 % (the desktop's background changes a
# little from frame to frame), its gaps of a pixel or two closed (a box over
# its parent window is alike in places to what it covers). The client area
# is the bare frame, one colour, that lies along the window's bottom and left
# edges inside the border and below the title bar that Qt draws: the run of
# that colour along a row three pixels above the window's bottom, and the
# run along a column two pixels in from the run's left end.
client()
{
    local box
    box=$(convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 1% -morphology Dilate Square:2 \
        -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null \
        | awk '$NF ~ /^(gray\(255\)|gray\(100%\))$/ {print $4, $2}' | sort -n -r | head -n 1 | cut -d' ' -f2)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+) ]] || return 1
    # (Less the two pixels that the dilation added around it.)
    local w=$((BASH_REMATCH[1] - 4)) h=$((BASH_REMATCH[2] - 4)) x=$((BASH_REMATCH[3] + 2)) y=$((BASH_REMATCH[4] + 2))
    local row left right top bottom
    row=$((y + h - 3))
    # run FILE START: the first and the last index of the run of colour around START.
    run() { awk -v s="$2" 'NR > 1 {match($0, /#[0-9A-F]+/); c[n++] = substr($0, RSTART, RLENGTH)} END {for (a = s; a > 0 && c[a - 1] == c[s]; a--); for (b = s; b < n - 1 && c[b + 1] == c[s]; b++); print a, b}' "$1"; }
    convert "$2" -crop "${w}x1+$x+$row" +repage -depth 8 txt:- >"$out/row.txt"
    read -r left right < <(run "$out/row.txt" $((w / 2)))
    convert "$2" -crop "1x$h+$((x + left + 2))+$y" +repage -depth 8 txt:- >"$out/column.txt"
    read -r top bottom < <(run "$out/column.txt" $((h - 3)))
    echo "$x $y $w $h" >"$out/window.txt"
    echo "$((x + left)) $((y + top)) $((right - left + 1)) $((bottom - top + 1))"
}
# close_button CLIENT: the monitor point X Y of the close button in the title
# bar (that Qt draws) of the window last found by client, whose client area
# is CLIENT (X Y W H): the rightmost ink in the right quarter of the bar,
# inside its rounded corners. Fails where there is none.
close_button()
{
    local c w bar trim
    read -r -a c <<<"$1"
    read -r -a w <"$out/window.txt"
    bar=$((c[1] - w[1] - 12))
    [ "$bar" -gt 8 ] || return 1
    remote shot "$out/title.png" $((w[0] + w[2] * 3 / 4)) $((w[1] + 8)) $((w[2] / 4 - 8)) "$bar" || return 1
    # The rightmost patch of what differs from the bar's colour (its top left).
    trim=$(convert "$out/title.png" \( +clone -fill "$(convert "$out/title.png" -format '%[pixel:p{0,0}]' info:)" \
        -colorize 100 \) -compose difference -composite -colorspace gray -threshold 6% \
        -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null \
        | awk '$NF ~ /^(gray\(255\)|gray\(100%\))$/ && $4 >= 30 {split($2, g, /[x+]/); print g[3], $2}' \
        | sort -n -r | head -n 1 | cut -d' ' -f2)
    [[ $trim =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    [ "${BASH_REMATCH[1]}" -gt 8 ] && [ "${BASH_REMATCH[1]}" -lt 60 ] || return 1
    echo "$((w[0] + w[2] * 3 / 4 + BASH_REMATCH[3] + BASH_REMATCH[1] / 2)) $((w[1] + 8 + BASH_REMATCH[4] + BASH_REMATCH[2] / 2))"
}
start_game()
{
    harness_launch_game setpriv --reuid="$user" --regid="$user" --init-groups env -i "${session_env[@]}" \
        WAYLAND_DISPLAY="$wayland" WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland XDG_CURRENT_DESKTOP=GNOME \
        QT_QPA_PLATFORMTHEME=gtk3 /usr/games/riflessi
    wait_until 30 settled || return 1
    GEOMETRY=$(client "$out/desktop.png" "$out/monitor.png") || return 1
}
# The verdict box's toplevel: open while its xdg_toplevel lives.
box_toplevel() { grep -aoE 'xdg_toplevel#[0-9]+\.set_title\("NON CI CREDO' "$out/game.err" | tail -n 1 | grep -oE '#[0-9]+'; }
box_open()
{
    local id
    id=$(box_toplevel) && ! grep -aqE "xdg_toplevel$id\.destroy\(\)" "$out/game.err"
}
BOX=
open_verdict()
{
    start_game || return 1
    local label2
    label2=$(signature "${BOARD_LABEL2[@]}")
    # shellcheck disable=SC2046 # one code a key
    remote key $(printf "${code[m]} %.0s" $(seq 100)) || return 1
    label2_moved() { [ "$(signature "${BOARD_LABEL2[@]}")" != "$label2" ] && settled; }
    wait_until 20 label2_moved || return 1
    cp "$out/monitor.png" "$out/board.png"
    read -r -a g <<<"$GEOMETRY"
    click_at $((g[0] + BOARD_VIA[0])) $((g[1] + BOARD_VIA[1])) || return 1
    wait_until 30 box_open || return 1
    wait_until 10 settled || return 1
    cp "$out/monitor.png" "$out/verdict.png"
    BOX=$(client "$out/board.png" "$out/verdict.png")
}

# The desktop bare, before any window.
wait_until 10 remote shot "$out/desktop.png"
desktop=$(convert "$out/desktop.png" -format '%#' info:)

if start_game; then
    read -r -a g <<<"$GEOMETRY"
    size=${g[2]}x${g[3]}
    [ "$size" = 469x384 ] && record board.size PASS "$size at ${g[0]},${g[1]}" \
        || record board.size FAIL "client area $size at ${g[0]},${g[1]}, not 469x384"
    grab "$out/start.png"
    check_faces

    # Active: Qt marks a widget's focus only in the active window; no key
    # has gone in yet.
    check6_marked() { [ "$(signature "${BOARD_CHECK6[@]}")" != "$(signature "${BOARD_CHECK5[@]}")" ]; }
    if wait_until 10 check6_marked; then
        record focus.check6 PASS "the mark on Check6 once mapped, before any input"
    else
        grab "$out/focus.png"
        record focus.check6 FAIL "no mark on Check6 once mapped (focus.png)"
    fi

    label1=$(signature "${BOARD_LABEL1[@]}") label2=$(signature "${BOARD_LABEL2[@]}")
    keys m
    label2_moved() { [ "$(signature "${BOARD_LABEL2[@]}")" != "$label2" ]; }
    if wait_until 5 label2_moved && [ "$(signature "${BOARD_LABEL1[@]}")" = "$label1" ]; then
        record keys.miss PASS "m (code ${code[m]}) on light grey Command6 counted on Label2"
    else
        record keys.miss FAIL "m on light grey Command6: Label2 $(label2_moved && echo changed || echo unchanged), Label1 $([ "$(signature "${BOARD_LABEL1[@]}")" = "$label1" ] && echo unchanged || echo changed)"
    fi
    label1=$(signature "${BOARD_LABEL1[@]}")
    click_at $((g[0] + BOARD_VIA[0])) $((g[1] + BOARD_VIA[1]))
    lane1_lit() { [ "$(faces 1)" = "$BOARD_LIT" ]; }
    if wait_until 30 lane1_lit; then
        keys w
        cp "$out/pixels.png" "$out/lit.png"
        label1_moved() { [ "$(signature "${BOARD_LABEL1[@]}")" != "$label1" ]; }
        if wait_until 5 label1_moved; then
            record keys.hit PASS "w (code ${code[w]}) on red Command1 counted on Label1"
        else
            record keys.hit FAIL "w on red Command1 left Label1 as it was"
        fi
    else
        record keys.hit FAIL "Command1 never exactly $BOARD_LIT after a click on Via"
    fi
    harness_stop_game
else
    record board.size FAIL "no settled window of the game on the monitor (monitor.png)"
fi

if open_verdict; then
    title=$(grep -aoE "xdg_toplevel$(box_toplevel)\.set_title\(\"[^\"]*\"\)" "$out/game.err" | tail -n 1 | cut -d'"' -f2)
    [ "$title" = "NON CI CREDO... RITIRATIII !!!!" ] && record verdict.title PASS "$title (xdg_toplevel.set_title)" \
        || record verdict.title FAIL "\"$title\""
    # shellcheck disable=SC2086 # X Y W H
    [ -n "$BOX" ] && remote shot "$out/box.png" $BOX || record verdict.box FAIL "the box not found on the monitor (monitor.png)"
    keys w s x o k m shift+w shift+s shift+x shift+o shift+k shift+m
    check_box_stays_open box_open
else
    record verdict.title FAIL "the verdict box did not open"
fi
harness_stop_game

# OK by a key, by a click; or the close button of the box's title bar.
for answer in Return space Escape click close; do
    check=verdict.ok-$answer
    [ "$answer" = close ] && check=verdict.close-button
    if ! open_verdict || [ -z "$BOX" ]; then
        record "$check" FAIL "the verdict box did not open, or was not found"
        harness_stop_game
        continue
    fi
    if [ "$answer" = close ]; then
        if read -r bx by < <(close_button "$BOX"); then
            cp "$out/title.png" "$out/box-title.png"
            click_at "$bx" "$by"
        else
            record "$check" FAIL "no close button in the box's title bar (title.png)"
            harness_stop_game
            continue
        fi
    elif [ "$answer" = click ]; then
        # The OK button: what differs from the box's background in its lower
        # right quarter, as in session.sh.
        read -r -a b <<<"$BOX"
        remote shot "$out/ok.png" "${b[@]}"
        trim=$(convert "$out/ok.png" -crop "$((b[2] / 2))x$((b[3] / 3))+$((b[2] / 2))+$((b[3] - b[3] / 3))" +repage \
            -fuzz 6% -format '%@' info:)
        if [[ $trim =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]; then
            click_at $((b[0] + b[2] / 2 + BASH_REMATCH[3] + BASH_REMATCH[1] / 2)) \
                $((b[1] + b[3] - b[3] / 3 + BASH_REMATCH[4] + BASH_REMATCH[2] / 2))
        else
            record "$check" FAIL "no OK button found in the box"
            harness_stop_game
            continue
        fi
    else
        keys "$answer"
    fi
    if wait_until 20 harness_game_ended; then
        status=$(cat "$out/game.status")
        [ "$status" = 0 ] && record "$check" PASS "status 0" || record "$check" FAIL "status $status"
    else
        remote shot "$out/$check.png"
        record "$check" FAIL "the game did not end; the box $(box_open && echo open || echo closed) ($check.png)"
    fi
    harness_stop_game
done

# Closing the window by the close button of its title bar.
if start_game; then
    if read -r bx by < <(close_button "$GEOMETRY"); then
        click_at "$bx" "$by"
        if wait_until 20 harness_game_ended; then
            status=$(cat "$out/game.status")
            [ "$status" = 0 ] && record close.button PASS "status 0 after a click on the title bar's close button" \
                || record close.button FAIL "status $status"
        else
            record close.button FAIL "the game did not end on a click on the title bar's close button (title.png)"
        fi
    else
        record close.button FAIL "no close button at the right of the title bar (title.png)"
    fi
    harness_stop_game
else
    record close.button FAIL "no window"
fi

# Closing the window as mutter does on its key binding (Alt+F4): it asks
# the client with xdg_toplevel.close.
if start_game; then
    remote key "+${code[Alt]}" "${code[F4]}"
    if wait_until 20 harness_game_ended; then
        status=$(cat "$out/game.status")
        asked=$(grep -acE 'xdg_toplevel#[0-9]+\.close\(\)' "$out/game.err")
        [ "$status" = 0 ] && record close PASS "status 0 after Alt+F4 ($asked xdg_toplevel.close)" \
            || record close FAIL "status $status"
    else
        record close FAIL "the game did not end on Alt+F4"
    fi
    harness_stop_game
else
    record close FAIL "no window"
fi

record session.end PASS "every check ran"
exit 0
