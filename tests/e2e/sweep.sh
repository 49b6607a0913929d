# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# What the scale sweeps share, on X11 and under Wine: client points to device
# pixels by the rounding rule, a grab of the client area, the pointer on a
# client point, the lane whose face is lit, and "Via" clicked until one is. A
# sweep sets `scale` (the device pixels per client point) before each start;
# E2E_GEOMETRY and the BOARD_* points come from lib.sh. Also: how many pixels
# two grabs differ by, and an X11 window drawn anew whole.

scale=1
# Client point (at scale 1) to device pixels, by the rule: round(x * scale).
dev() { awk -v x="$1" -v s="$scale" 'BEGIN { s = int(s * 65536) / 65536; v = x * s; printf "%d", (v - int(v) >= 0.5) ? int(v) + 1 : int(v) }'; }

grab()
{
    local g
    read -r -a g <<<"$E2E_GEOMETRY"
    import -window root -crop "${g[2]}x${g[3]}+${g[0]}+${g[1]}" +repage "$1"
}

point_at()
{
    local g
    read -r -a g <<<"$E2E_GEOMETRY"
    xdotool mousemove --sync $((g[0] + $(dev "$1"))) $((g[1] + $(dev "$2")))
}

# The lane, 1 to 6, whose face is red in the grab, or nothing.
lit_lane()
{
    local lane format=''
    for lane in 1 2 3 4 5 6; do
        format+="%[hex:p{$(dev "${BOARD_FACE_X[lane]}"),$(dev "${BOARD_FACE_Y[lane]}")}]\n"
    done
    convert "$1" -depth 8 -format "$format" info: | grep -nx "$BOARD_LIT" | head -n 1 | cut -d: -f1
}

# "Via" clicked, then grabs into FILE until a lane is lit (up to 15 s);
# fails if none is.
click_via_until_lit()
{
    local deadline
    point_at "${BOARD_VIA[@]}"
    xdotool click 1
    point_at "${BOARD_REST[@]}"
    deadline=$(($(harness_now_ms) + $(harness_allow 15) * 1000))
    while [ "$(harness_now_ms)" -lt "$deadline" ]; do
        grab "$1"
        [ -z "$(lit_lane "$1")" ] || return 0
    done
    return 1
}

# The verdict box WINDOW, once it has settled, grabbed into FILE.
box_settled() { local a b; a=$(import -window "$1" -format '%#' info:) && sleep 0.15 && b=$(import -window "$1" -format '%#' info:) && [ "$a" = "$b" ]; }
grab_box()
{
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    harness_wait_for 10 "the verdict box to settle" box_settled "$1"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}

# The verdict of one scale from the scanner's PROBLEMS: "whole", or what was
# wrong on one line, with the grabs in OUT kept as KEPT.
sweep_verdict()
{
    local problems
    problems=$(grep -v '^$' <<<"$1" || true)
    if [ -z "$problems" ]; then
        echo whole
    else
        paste -sd ';' - <<<"$problems"
        cp -r "$2" "$3" 2>/dev/null || true
    fi
}

# How many pixels differ between two grabs; "all" when their sizes differ.
# A third argument lets pass differences within that fuzz (compare -fuzz).
changed_pixels()
{
    [ "$(identify -format '%wx%h' "$1")" = "$(identify -format '%wx%h' "$2")" ] || { echo all; return 0; }
    local count
    # compare's status is 1 when the two differ.
    count=$(compare -metric AE ${3:+-fuzz "$3"} "$1" "$2" null: 2>&1) || true
    if [[ $count =~ ^[0-9.e+]+$ ]]; then
        awk -v n="$count" 'BEGIN { printf "%d\n", n }'
    else
        echo "unknown (${count//$'\n'/ })"
    fi
}

# The X11 WINDOW drawn anew whole: made larger, then given back its size,
# then hidden and shown. Waits for each step to reach the window.
redraw_window()
{
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool windowsize --sync "$1" $((WIDTH + 97)) $((HEIGHT + 61))
    # The added part painted: the resize reached the program.
    painted_at() { [ "$(import -window root -crop "1x1+$1+$2" -depth 8 -format '%[hex:p{0,0}]' info:)" != 000000 ]; }
    harness_wait_for 10 "the larger window's paint" painted_at $((X + WIDTH + 90)) $((Y + HEIGHT + 55))
    xdotool windowsize --sync "$1" "$WIDTH" "$HEIGHT"
    xdotool windowunmap --sync "$1"
    xdotool windowmap --sync "$1"
}
