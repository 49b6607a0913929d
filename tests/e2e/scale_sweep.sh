#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The board whole at each scale of a sweep, on X11, set through QT_SCALE_FACTOR
# and through Xft.dpi as a desktop sets it. At each scale, on the real program:
# the client area's size by the rule, every border found along its length, the
# idle and a lit lane's face exact out to its bevel, the captions uncut, the
# focus mark on Check6 whole; the board the same, pixel for pixel, after it
# is drawn anew (made larger and back, hidden and shown) and after keys that
# change nothing on it; then, after 100 misses, Label2's three digits
# and the verdict box whole. Pixels are judged by riflessi-board-scan.
#
# SWEEP_SCALES: percentages (default: the set that covers each case of the
# rounding rule, see ARCHITECTURE.md); SWEEP_DPI_SCALES: the same for Xft.dpi;
# SWEEP_WAYS: "factor dpi" or either;
# SWEEP_TABLE: a file that gets one line per way and scale;
# SWEEP_VERDICT_SCALES: the scales that also play to the verdict.
source "$(dirname "$0")/lib.sh"
[ -n "${BOARD_SCAN:-}" ] && [ -x "$BOARD_SCAN" ] || harness_fail "BOARD_SCAN is not an executable: ${BOARD_SCAN:-unset}"
SWEEP_SCALES=${SWEEP_SCALES:-100 125 130 140 150 175 200 250 300}
SWEEP_WAYS=${SWEEP_WAYS:-factor dpi}
# Xft.dpi only rounds the same scales to whole dots per inch: fewer of them;
# 110 % (106 dpi) is where the style's own buttons ended a row short of their
# clip (see ARCHITECTURE.md).
SWEEP_DPI_SCALES=${SWEEP_DPI_SCALES:-110 125 130 140 150}
# Playing to the verdict takes the longest: by default at the scales whose
# counters and "Via" differ most from their rounded sizes, and the exact ties.
SWEEP_VERDICT_SCALES=${SWEEP_VERDICT_SCALES:-130 140 150 250}
# Room for the board at 300 %.
E2E_SCREEN=1600x1300x24
e2e_begin
e2e_start_x

# shellcheck source=sweep.sh
source "$(dirname "$0")/sweep.sh"

settled()
{
    local first second
    first=$(e2e_window_signature) || return 1
    sleep 0.15
    second=$(e2e_window_signature) || return 1
    [ "$first" = "$second" ]
}

failures=()
record()
{
    local way=$1 percent=$2 verdict=$3
    printf '%s %s %s\n' "$way" "$percent" "$verdict" | tee -a "${SWEEP_TABLE:-/dev/null}" >&2
    [ "$verdict" = whole ] || failures+=("$way $percent")
}

# Judges one scale; prints "whole" or what was wrong, on one line.
sweep_one()
{
    local way=$1 percent=$2 out=$HARNESS_WORK/$1-$2 settings=() problems='' deadline begun changed
    begun=$(harness_now_ms)
    mkdir -p "$out"
    if [ "$way" = dpi ]; then
        local dpi=$(((96 * percent + 50) / 100))
        xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%d\n' "$dpi")"
        scale=$(awk -v d="$dpi" 'BEGIN { printf "%.17g", d / 96 }')
    else
        xprop -root -remove RESOURCE_MANAGER 2>/dev/null || true
        scale=$(awk -v p="$percent" 'BEGIN { printf "%.17g", p / 100 }')
        settings=(QT_SCALE_FACTOR="$scale")
    fi
    E2E_SCALE=1

    # The board as it opens, with the focus on Check6, then on Check5; a lane lit.
    e2e_start_game "${settings[@]}"
    xdotool windowfocus --sync "$E2E_WINDOW"
    point_at "${BOARD_REST[@]}"
    harness_wait_for 10 "the board to settle" settled
    grab "$out/start.png"
    problems+=$("$BOARD_SCAN" board "$out/start.png" "$scale" | sed "s/^FAIL /at start: /")$'\n'
    # Drawn anew, then keys that change nothing on the board (the focus goes
    # to Check5 and back): the same board, pixel for pixel.
    redraw_window "$E2E_WINDOW"
    xdotool windowfocus --sync "$E2E_WINDOW"
    e2e_keys a z Tab shift+Tab
    harness_wait_for 10 "the board to settle after a redraw" settled
    grab "$out/redrawn.png"
    changed=$(changed_pixels "$out/start.png" "$out/redrawn.png")
    harness_log "$way $percent: $changed pixels changed after a redraw"
    [ "$changed" = 0 ] || problems+="redrawn: $changed pixels changed"$'\n'
    e2e_keys Tab
    harness_wait_for 10 "the board to settle after Tab" settled
    grab "$out/tab.png"
    problems+=$("$BOARD_SCAN" focus "$out/start.png" "$out/tab.png" "$scale" | sed "s/^FAIL //")$'\n'
    if click_via_until_lit "$out/lit.png"; then
        problems+=$("$BOARD_SCAN" board "$out/lit.png" "$scale" lit | sed "s/^FAIL /lit: /")$'\n'
    else
        problems+="no lane seen $BOARD_LIT"$'\n'
    fi
    harness_stop_game
    harness_log "$way $percent: board, focus and lit lane in $((($(harness_now_ms) - begun) / 1000)) s"

    # 100 misses (M before "Via"), then the verdict box.
    if [[ " $SWEEP_VERDICT_SCALES " != *" $percent "* ]]; then
        problems=$(grep -v '^$' <<<"$problems" || true)
        if [ -z "$problems" ]; then echo whole; else paste -sd ';' - <<<"$problems"; fi
        return 0
    fi
    e2e_start_game "${settings[@]}"
    xdotool windowfocus --sync "$E2E_WINDOW"
    point_at "${BOARD_REST[@]}"
    xdotool key --delay 4 $(printf 'm %.0s' $(seq 100))
    label2_hundred() { grab "$out/misses.png" && "$BOARD_SCAN" counter "$out/misses.png" "$scale" Label2 3 >/dev/null; }
    deadline=$(($(harness_now_ms) + $(harness_allow 10) * 1000))
    until label2_hundred || [ "$(harness_now_ms)" -ge "$deadline" ]; do sleep 0.1; done
    harness_log "$way $percent: 100 misses counted at $((($(harness_now_ms) - begun) / 1000)) s"
    problems+=$("$BOARD_SCAN" counter "$out/misses.png" "$scale" Label2 3 | sed "s/^FAIL /at 100 misses: /")$'\n'
    point_at "${BOARD_VIA[@]}"
    xdotool click 1
    find_box() { box=$(xdotool search --onlyvisible --name 'RITIRATIII' 2>/dev/null | head -n 1) && [ -n "$box" ]; }
    harness_wait_for 30 "the verdict box" find_box
    grab_box "$box" "$out/verdict.png"
    problems+=$("$BOARD_SCAN" box "$out/verdict.png" | sed "s/^FAIL /verdict: /")$'\n'
    harness_stop_game
    harness_log "$way $percent: all in $((($(harness_now_ms) - begun) / 1000)) s"

    sweep_verdict "$problems" "$out" "$HARNESS_WORK/kept-$way-$percent"
}

started=$(harness_now_ms)
for way in $SWEEP_WAYS; do
    scales=$SWEEP_SCALES
    [ "$way" != dpi ] || scales=$SWEEP_DPI_SCALES
    for percent in $scales; do
        record "$way" "$percent" "$(sweep_one "$way" "$percent" || echo "stopped: see the log")"
        # A scale that failed part-way may leave its game running.
        if [ -s "$HARNESS_WORK/game.pid" ] && [ ! -e "$HARNESS_WORK/game.status" ]; then
            kill "$(cat "$HARNESS_WORK/game.pid")" 2>/dev/null || true
            sleep 0.5
        fi
    done
done
harness_log "swept ${SWEEP_WAYS} at ${SWEEP_SCALES} in $((($(harness_now_ms) - started) / 1000)) s"
[ "${#failures[@]}" -eq 0 ] || harness_fail "not whole at: ${failures[*]}"
