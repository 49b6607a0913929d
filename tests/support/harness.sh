# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Shared by the two end-to-end suites, tests/e2e (the game on Xvfb) and
# tests/wayland (the game in a headless sway): the board's layout, polling
# with a deadline, failing, and the game's process. Each suite's lib.sh
# sources this file and adds its own display server, input and pixels.
#
# HARNESS_WORK is the test's work folder. The game's process id, exit status,
# stdout and stderr are kept there: game.pid, game.status, game.out, game.err.

# shellcheck disable=SC2034 # the layout constants are for the test scripts
set -euo pipefail

# The board in client pixels at scale 1; the frame is at (8, 24).
# Lane button faces, 10 px inside each button's top-left corner, clear of the
# letter and the edges, indexed by lane number.
BOARD_FACE_X=(- 122 122 122 274 274 274)
BOARD_FACE_Y=(- 50 138 226 50 226 138)
BOARD_VIA=(44 212)   # centre of "Via"
BOARD_REST=(440 300) # a spot of bare frame, away from every control
# Rectangles, x y w h.
BOARD_CHECK5=(384 112 25 25)
BOARD_CHECK6=(384 216 25 25)
BOARD_LABEL1=(112 320 89 33)
BOARD_LABEL2=(264 320 89 33)
BOARD_COMMAND1=(112 40 89 81)

BOARD_LIT=FF0000
BOARD_IDLE=C0C0C0

HARNESS_WORK=
HARNESS_FAILED=0
HARNESS_GAME_PID=
HARNESS_GAME_RUNNER=
HARNESS_GAME_STATUS=

# Under an emulator (E2E_EMULATED=1: the game of another architecture under
# qemu-user) the game starts, paints and answers several times slower than on
# its own board. The time a test waits for something to happen is stretched
# by this factor there (harness_allow); a check that something must not
# happen before a time, and every check of the rules, stays exact.
HARNESS_TIME_ALLOWANCE=${HARNESS_TIME_ALLOWANCE:-$([ "${E2E_EMULATED:-0}" = 1 ] && echo 5 || echo 1)}

harness_log() { printf '%s\n' "$*" >&2; }

# Seconds to wait for something, with the emulation allowance.
harness_allow() { echo $(($1 * HARNESS_TIME_ALLOWANCE)); }

harness_fail()
{
    harness_log "FAIL: $*"
    HARNESS_FAILED=1
    exit 1
}

harness_now_ms()
{
    local t=${EPOCHREALTIME//[!0-9]/}
    echo $((t / 1000))
}

# Polls a command every 50 ms until it succeeds, for up to SECONDS (times
# the allowance); returns its failure otherwise.
# Usage: harness_within SECONDS COMMAND...
harness_within()
{
    local deadline
    deadline=$(($(harness_now_ms) + $(harness_allow "$1") * 1000))
    shift
    until "$@"; do
        [ "$(harness_now_ms)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# Polls a command every 50 ms until it succeeds; fails the test after
# timeout_s seconds with the given description.
harness_wait_for()
{
    local seconds=$1 what=$2
    shift 2
    harness_within "$seconds" "$@" || harness_fail "timed out after $(harness_allow "$seconds") s waiting for: $what"
}

# Runs the game's command line in the background and waits for its process id.
# The command itself must become the process (env and setpriv replace themselves).
harness_launch_game()
{
    rm -f "$HARNESS_WORK/game.status" "$HARNESS_WORK/game.pid"
    (
        "$@" >"$HARNESS_WORK/game.out" 2>"$HARNESS_WORK/game.err" &
        echo $! >"$HARNESS_WORK/game.pid"
        status=0
        wait $! || status=$?
        echo "$status" >"$HARNESS_WORK/game.status"
    ) </dev/null >/dev/null 2>&1 &
    # (The runner holds none of the caller's output: a caller whose output is
    # read to its end, $(...) say, would otherwise wait for the game to exit.)
    HARNESS_GAME_RUNNER=$!
    harness_wait_for 10 "the game's process id" test -s "$HARNESS_WORK/game.pid"
    HARNESS_GAME_PID=$(cat "$HARNESS_WORK/game.pid")
}

harness_game_running() { [ ! -e "$HARNESS_WORK/game.status" ]; }
harness_game_ended() { [ -s "$HARNESS_WORK/game.status" ]; }

# Waits for the game to end by itself; its exit status goes to HARNESS_GAME_STATUS.
harness_wait_game_exit()
{
    harness_wait_for "$1" "the game to exit" harness_game_ended
    HARNESS_GAME_STATUS=$(cat "$HARNESS_WORK/game.status")
    harness_stop_game
}

harness_stop_game()
{
    [ -n "$HARNESS_GAME_PID" ] || return 0
    if harness_game_running; then
        kill "$HARNESS_GAME_PID" 2>/dev/null || true
        local i
        for i in $(seq 50); do
            harness_game_ended && break
            sleep 0.1
        done
        harness_game_ended || kill -KILL "$HARNESS_GAME_PID" 2>/dev/null || true
    fi
    wait "$HARNESS_GAME_RUNNER" 2>/dev/null || true
    HARNESS_GAME_PID=
    HARNESS_GAME_RUNNER=
}

# Fails unless the lane faces are the board's start colours: Command6 exactly
# light grey, Command1 to Command5 the style's face, neither light grey nor
# red. FACES is the suite's function that prints the faces of the lanes given;
# WHERE, if given, is added to the messages ("at scale 2").
harness_expect_start_faces()
{
    local faces_of=$1 where=${2:+ $2} faces face lane
    mapfile -t faces < <("$faces_of" 1 2 3 4 5 6)
    [ "${faces[5]}" = "$BOARD_IDLE" ] || harness_fail "Command6 face$where ${faces[5]}, not $BOARD_IDLE"
    for lane in 1 2 3 4 5; do
        face=${faces[lane - 1]}
        [ "$face" != "$BOARD_IDLE" ] && [ "$face" != "$BOARD_LIT" ] \
            || harness_fail "Command$lane starts $face$where: its face should be the style's, neither $BOARD_IDLE nor $BOARD_LIT"
    done
}

# Before "Via": watches all six faces for at least 1.5 s and three grabs, and
# fails if any turns red. FACES as above.
harness_expect_no_lane_lit()
{
    local faces_of=$1 until_ms grabs=0 faces
    until_ms=$(($(harness_now_ms) + 1500))
    while [ "$(harness_now_ms)" -lt "$until_ms" ] || [ "$grabs" -lt 3 ]; do
        faces=$("$faces_of" 1 2 3 4 5 6)
        ! grep -qx "$BOARD_LIT" <<<"$faces" || harness_fail "a lane turned red before \"Via\": ${faces//$'\n'/ }"
        grabs=$((grabs + 1))
    done
}

# After "Via" (at via_ms, from harness_now_ms): watches the six faces until
# every lane has been seen exactly red and then exactly light grey, and logs
# when; fails after timeout_s seconds. FACES as above.
harness_expect_every_lane_lit_then_idle()
{
    local faces_of=$1 via_ms=$2 timeout_s=$3
    # Each lane: 0 until seen exactly red, 1 until then seen exactly light grey, 2 when done.
    local state=(- 0 0 0 0 0 0) seen=(- '' '' '' '' '' '') faces now lane face done_lanes
    local deadline=$((via_ms + timeout_s * 1000))
    while :; do
        mapfile -t faces < <("$faces_of" 1 2 3 4 5 6)
        now=$(harness_now_ms)
        done_lanes=0
        for lane in 1 2 3 4 5 6; do
            face=${faces[lane - 1]}
            if [ "${state[lane]}" -eq 0 ] && [ "$face" = "$BOARD_LIT" ]; then
                state[lane]=1
                seen[lane]="red at $((now - via_ms)) ms"
            elif [ "${state[lane]}" -eq 1 ] && [ "$face" = "$BOARD_IDLE" ]; then
                state[lane]=2
                seen[lane]+=", light grey at $((now - via_ms)) ms"
            fi
            [ "${state[lane]}" -eq 2 ] && done_lanes=$((done_lanes + 1))
        done
        [ "$done_lanes" -eq 6 ] && break
        if [ "$now" -ge "$deadline" ]; then
            for lane in 1 2 3 4 5 6; do
                harness_log "Command$lane: state ${state[lane]} ${seen[lane]} (now ${faces[lane - 1]})"
            done
            harness_fail "not every lane was seen exactly $BOARD_LIT and then exactly $BOARD_IDLE within $timeout_s s of \"Via\""
        fi
    done
    for lane in 1 2 3 4 5 6; do
        harness_log "Command$lane: ${seen[lane]} after Via"
    done
}
