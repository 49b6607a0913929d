#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The verdict box under each desktop's platform theme (chosen by
# XDG_CURRENT_DESKTOP): the lanes' keys, in either case, leave it open and
# its OK untouched; then OK's own answer ends the game with status 0.
#
# A row is DESKTOP:ANSWER, DESKTOP one of Qt's names for it or "none", ANSWER
# an xdotool key name or "click" (VERDICT_KEYS_ROWS; by default GNOME's theme
# with every answer, and each other theme with one). After each key the
# pointer goes onto OK and off it again, and the test waits for OK's hover
# look and then its plain one, exactly as they were before the keys: the box
# has then handled the key, and OK was not pushed.
source "$(dirname "$0")/lib.sh"
VERDICT_KEYS_ROWS=${VERDICT_KEYS_ROWS:-GNOME:Return GNOME:KP_Enter GNOME:space GNOME:Escape GNOME:click XFCE:Return KDE:Escape none:click}
LANE_KEYS=(w s x o k m shift+w shift+s shift+x shift+o shift+k shift+m)
e2e_begin
e2e_start_x

box_shown() { xdotool search --onlyvisible --name 'RITIRATIII' 2>/dev/null | head -n 1; }
# (import asks for a click on a window of one's choice when the one named is
# gone: the box is looked for first.)
box_grab() { xwininfo -id "$1" >/dev/null 2>&1 && timeout 5 import -window "$1" "$2" 2>/dev/null; }
box_signature() { box_grab "$1" png:- | identify -format '%#' png:- 2>/dev/null; }
box_looks() { [ "$(box_signature "$1")" = "$2" ]; }
box_settled() { local a; a=$(box_signature "$1") && sleep 0.15 && box_looks "$1" "$a"; }

# OK's centre on the screen: the box's one button, the bounds of the dark
# pixels (its frame) in the box's bottom right quarter.
ok_centre()
{
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    box_grab "$1" png:- \
        | convert png:- -crop "$((WIDTH / 2))x$((HEIGHT / 2))+$((WIDTH / 2))+$((HEIGHT / 2))" +repage \
            -threshold 50% -negate -trim -format '%X %Y %w %h' info: \
        | awk -v x=$((X + WIDTH / 2)) -v y=$((Y + HEIGHT / 2)) \
            '{ printf "%d %d\n", x + $1 + $3 / 2, y + $2 + $4 / 2 }'
}

# One row: sets `verdict` to "held", or to what went wrong, on one line.
row()
{
    local desktop=$1 answer=$2 value=$1 box key problem=
    [ "$desktop" != none ] || value=
    # The theme goes by the desktop's setting alone: the older settings that
    # Qt reads in its place are cleared, and no theme is forced.
    e2e_start_game XDG_CURRENT_DESKTOP="$value" DESKTOP_SESSION= KDE_FULL_SESSION= \
        GNOME_DESKTOP_SESSION_ID= QT_QPA_PLATFORMTHEME= QT_STYLE_OVERRIDE=
    e2e_point_at "${BOARD_REST[@]}"
    harness_wait_for 10 "the board to settle with the pointer in it" e2e_painted
    local label2_start
    label2_start=$(e2e_signature "${BOARD_LABEL2[@]}")
    e2e_keys $(printf 'm %.0s' $(seq 100))
    harness_wait_for 10 "Label2 to count the misses" \
        eval '[ "$(e2e_signature "${BOARD_LABEL2[@]}")" != "$label2_start" ]'
    e2e_click_at "${BOARD_VIA[@]}"
    harness_wait_for 30 "the verdict box" eval 'box=$(box_shown) && [ -n "$box" ]'
    # Focus follows the pointer: onto the box, clear of its button.
    local WINDOW X Y WIDTH HEIGHT SCREEN off ok plain hover
    eval "$(xdotool getwindowgeometry --shell "$box")"
    off=($((X + WIDTH / 2)) $((Y + HEIGHT / 4)))
    xdotool mousemove --sync "${off[@]}"
    harness_wait_for 10 "the box to settle" box_settled "$box"
    plain=$(box_signature "$box")
    read -r -a ok <<<"$(ok_centre "$box")"
    [ "${#ok[@]}" = 2 ] || harness_fail "OK not found on the box"
    xdotool mousemove --sync "${ok[@]}"
    harness_wait_for 10 "OK's hover look" eval '! box_looks "$box" "$plain" && box_settled "$box"'
    hover=$(box_signature "$box")
    xdotool mousemove --sync "${off[@]}"
    harness_wait_for 10 "OK's plain look again" box_looks "$box" "$plain"

    for key in "${LANE_KEYS[@]}"; do
        e2e_keys "$key"
        xdotool mousemove --sync "${ok[@]}"
        if harness_within 5 box_looks "$box" "$hover"; then
            xdotool mousemove --sync "${off[@]}"
            harness_within 5 box_looks "$box" "$plain" && continue
        fi
        if ! harness_game_running; then
            problem="$key ended the game with status $(cat "$HARNESS_WORK/game.status")"
        elif [ "$(box_shown)" != "$box" ]; then
            problem="$key closed the box"
        else
            problem="$key changed the box (OK pushed?)"
        fi
        break
    done
    if [ -z "$problem" ]; then
        if [ "$answer" = click ]; then
            xdotool mousemove --sync "${ok[@]}" click 1
        else
            e2e_keys "$answer"
        fi
        if ! harness_within 5 harness_game_ended; then
            problem="$answer left the game running"
        else
            harness_wait_game_exit 1
            [ "$HARNESS_GAME_STATUS" = 0 ] || problem="exit status $HARNESS_GAME_STATUS after $answer, not 0"
            [ ! -s "$HARNESS_WORK/game.err" ] || problem+="${problem:+; }stderr: $(head -c 300 "$HARNESS_WORK/game.err")"
        fi
    fi
    harness_stop_game
    verdict=${problem:-held}
}

failures=()
for entry in $VERDICT_KEYS_ROWS; do
    row "${entry%%:*}" "${entry#*:}"
    harness_log "${entry%%:*} ${entry#*:}: $verdict"
    [ "$verdict" = held ] || failures+=("$entry")
done
[ "${#failures[@]}" = 0 ] || harness_fail "rows that did not hold: ${failures[*]}"
