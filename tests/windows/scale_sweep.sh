#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The board whole at each scale of a sweep under Wine, with the Windows style:
# one prefix, its LogPixels set before each start of the game. At each scale,
# on the real program: the client area's size by the rule, every border found
# along its length, the idle and a lit lane's face exact out to its bevel, the
# captions uncut, the focus mark on Check6 whole; the board the same, pixel
# for pixel, after it is drawn anew (larger and back, hidden and shown); at
# some scales, after 100 misses, Label2's three digits and the verdict box
# whole. Pixels are judged by
# riflessi-board-scan, the Windows build of it, run under Wine too.
#
# SWEEP_LOGPIXELS: the dots per inch to sweep (default: a set, below);
# SWEEP_VERDICT_LOGPIXELS: those that also play to the verdict;
# SWEEP_TABLE: a file that gets one line per scale;
# SWEEP_KEEP: a folder that gets each scale's grabs (dpi-N/).
source "$(dirname "$0")/lib.sh"
[ -n "${BOARD_SCAN:-}" ] && [ -f "$BOARD_SCAN" ] || harness_fail "BOARD_SCAN is not a file: ${BOARD_SCAN:-unset}"
# In CI, for time (each start under Wine is slow): 125 % and 225 % (where the
# Windows style's own frame lost its bottom line past the clip), 150 % (ties
# rounded up), 175 % (quarters, with the verdict) and 300 % (whole,
# three-pixel lines); 100 % and 200 % are windows_board's and windows_scale's.
# The full set is 96 120 144 168 192 216 240 288.
SWEEP_LOGPIXELS=${SWEEP_LOGPIXELS:-120 144 168 216 288}
SWEEP_VERDICT_LOGPIXELS=${SWEEP_VERDICT_LOGPIXELS:-168}
win_begin
# Windows keeps a window inside the screen: room for the board at 300 %.
E2E_SCREEN=1600x1300x24
win_start_prefix

# shellcheck source=../e2e/sweep.sh
source "$(dirname "$0")/../e2e/sweep.sh"

# The scanner under Wine; image paths as Windows sees the host's root (Z:).
scan()
{
    local args=() arg
    for arg in "$@"; do
        [[ "$arg" == /* ]] && arg="Z:${arg//\//\\}"
        args+=("$arg")
    done
    WINEPATH="$WIN_PATH" wine "$BOARD_SCAN" "${args[@]}" | tr -d '\r'
}

failures=()
record()
{
    printf 'wine %s %s\n' "$1" "$2" | tee -a "${SWEEP_TABLE:-/dev/null}" >&2
    [ "$2" = whole ] || failures+=("$1")
}

# Judges one scale; prints "whole" or what was wrong, on one line.
sweep_one()
{
    local dpi=$1 out=$HARNESS_WORK/dpi-$1 problems='' deadline begun changed
    begun=$(harness_now_ms)
    mkdir -p "$out"
    scale=$(awk -v d="$dpi" 'BEGIN { printf "%.17g", d / 96 }')
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >>"$HARNESS_WORK/wineboot.log" 2>&1 \
        || harness_fail "could not set LogPixels $dpi"

    # The board as it opens, with the focus on Check6, then on Check5; a lane lit.
    win_start_game
    win_focus_board
    point_at "${BOARD_REST[@]}"
    # Wine's paints at 300 % on a busy machine have taken more than 10 s.
    harness_wait_for 30 "the board to settle" e2e_painted
    grab "$out/start.png"
    problems+=$(scan board "$out/start.png" "$scale" | sed "s/^FAIL /at start: /")$'\n'
    # Drawn anew, then keys that change nothing on the board (the focus goes
    # to Check5 and back): the same board, pixel for pixel.
    redraw_window "$E2E_WINDOW"
    # With no window manager, Wine gives a window it maps again no
    # activation: a click on the window's own background gives it back
    # (the default button's mark and the focus mark show again).
    point_at "${BOARD_REST[@]}"
    xdotool click 1
    win_focus_board
    # win_focus_board rests the pointer at a point of the board at scale 1:
    # at 125 % that is on lane M, whose hover look would then show.
    point_at "${BOARD_REST[@]}"
    e2e_keys a z Tab shift+Tab
    harness_wait_for 30 "the board to settle after a redraw" e2e_painted
    grab "$out/redrawn.png"
    # A shade of one level aside: the Windows Vista style's default button,
    # drawn by Wine's theme, can come out a level apart in its rounded
    # corners from one paint to the next (seen at 300 %, 13 pixels).
    changed=$(changed_pixels "$out/start.png" "$out/redrawn.png" 0.5%)
    harness_log "$dpi dpi: $changed pixels changed after a redraw"
    [ "$changed" = 0 ] || problems+="redrawn: $changed pixels changed"$'\n'
    e2e_keys Tab
    harness_wait_for 30 "the board to settle after Tab" e2e_painted
    grab "$out/tab.png"
    problems+=$(scan focus "$out/start.png" "$out/tab.png" "$scale" | sed "s/^FAIL //")$'\n'
    if click_via_until_lit "$out/lit.png"; then
        problems+=$(scan board "$out/lit.png" "$scale" lit | sed "s/^FAIL /lit: /")$'\n'
    else
        problems+="no lane seen $BOARD_LIT"$'\n'
    fi
    harness_stop_game
    harness_log "$dpi dpi: board, focus and lit lane in $((($(harness_now_ms) - begun) / 1000)) s"

    if [[ " $SWEEP_VERDICT_LOGPIXELS " == *" $dpi "* ]]; then
        # 100 misses (M before "Via"), then the verdict box.
        win_start_game
        win_focus_board
        point_at "${BOARD_REST[@]}"
        xdotool key --delay 4 $(printf 'm %.0s' $(seq 100))
        label2_hundred() { grab "$out/misses.png" && [ -z "$(scan counter "$out/misses.png" "$scale" Label2 3)" ]; }
        deadline=$(($(harness_now_ms) + 20000))
        until label2_hundred || [ "$(harness_now_ms)" -ge "$deadline" ]; do sleep 0.2; done
        problems+=$(scan counter "$out/misses.png" "$scale" Label2 3 | sed "s/^FAIL /at 100 misses: /")$'\n'
        point_at "${BOARD_VIA[@]}"
        xdotool click 1
        find_box() { box=$(xdotool search --onlyvisible --name 'RITIRATIII' 2>/dev/null | head -n 1) && [ -n "$box" ]; }
        harness_wait_for 30 "the verdict box" find_box
        grab_box "$box" "$out/verdict.png"
        problems+=$(scan box "$out/verdict.png" | sed "s/^FAIL /verdict: /")$'\n'
        harness_stop_game
        harness_log "$dpi dpi: all in $((($(harness_now_ms) - begun) / 1000)) s"
    fi

    sweep_verdict "$problems" "$out" "$HARNESS_WORK/kept-$dpi"
}

started=$(harness_now_ms)
for dpi in $SWEEP_LOGPIXELS; do
    record "$dpi" "$(sweep_one "$dpi" || echo "stopped: see the log")"
    [ -z "${SWEEP_KEEP:-}" ] || cp -r "$HARNESS_WORK/dpi-$dpi" "$SWEEP_KEEP/"
    if [ -s "$HARNESS_WORK/game.pid" ] && [ ! -e "$HARNESS_WORK/game.status" ]; then
        kill "$(cat "$HARNESS_WORK/game.pid")" 2>/dev/null || true
        sleep 0.5
    fi
done
harness_log "swept LogPixels ${SWEEP_LOGPIXELS} in $((($(harness_now_ms) - started) / 1000)) s"
win_expect_quiet
[ "${#failures[@]}" -eq 0 ] || harness_fail "not whole at LogPixels: ${failures[*]}"
