#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Plays games back to back for RIFLESSI_SOAK_SECONDS (600 by default), each on
# its own Xvfb: click "Via", storm the window with real X key events until the
# verdict box appears, answer it with Return, and check that the program exits
# with status 0 and printed nothing on stderr. Stops a game that hangs.
#
# Usage: soak.sh PATH-TO-riflessi
set -uo pipefail

app=${1:?usage: soak.sh PATH-TO-riflessi}
duration=${RIFLESSI_SOAK_SECONDS:-600}
chunk=40         # keys per xdotool call; the box is looked for between calls
verdict_limit=90 # seconds of storm without a verdict box: a hang
exit_limit=20    # seconds from Return to the end of the process: a hang

titles=(
  "NON CI CREDO... RITIRATIII !!!!"
  "SCARRRRRSOOO !!!!"
  "HO CAPITO: SEI UN BRADIPO"
  "PASSABILE... ANZI NO, STAVO SCHERZANDO"
  "EHI... MA SEI NORMALE!"
  "HAI MAI PENSATO DI BATTERE A MACCHINA?"
  "HMMM... DAVVERO NIENTE MALE!"
  "ANCHE TU HAI STUDIATO DA HOKUTO, EH?"
  "KEN... MA SEI TU??"
  "ARGH... BASTA, MI ARRENDO!"
)

# The game runs on X, whatever platform the caller's environment names.
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

work=$(mktemp -d "${TMPDIR:-/tmp}/riflessi-soak.XXXXXX")
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

xvfb_pid=
app_pid=
stop_game() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  app_pid= xvfb_pid=
}
trap 'stop_game; exit 130' INT TERM

now_ms() { date +%s%3N; }

# A storm chunk: mostly lane keys in both cases, some other keys. No Space
# or Return: once the verdict box has the keyboard they would answer it.
storm_text() {
  local alphabet="${RIFLESSI_SOAK_ALPHABET:-wsxokmWSXOKMwsxokmwsxokm1a.z}"
  local text= i
  for ((i = 0; i < chunk; i++)); do
    text+=${alphabet:RANDOM % ${#alphabet}:1}
  done
  printf '%s' "$text"
}

# Prints the id of a visible verdict box, if one is open.
verdict_box() {
  local w name t
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    name=$(xdotool getwindowname "$w" 2>/dev/null) || continue
    for t in "${titles[@]}"; do
      if [ "$name" = "$t" ]; then
        echo "$w"
        return 0
      fi
    done
  done
  return 1
}

fail() {
  echo "game $games: FAILED: $*"
  failures=$((failures + 1))
  if [ -s "$work/stderr" ]; then
    echo "--- stderr of game $games:"
    head -50 "$work/stderr"
  fi
}

games=0 failures=0 keys=0 storm_ms=0
started=$SECONDS
while ((SECONDS - started < duration)); do
  games=$((games + 1))
  rm -f "$work/stderr"

  # A display of our own, at a number that others are unlikely to use, that
  # answers before the game starts. -noreset: without it the server resets when
  # that first client leaves, and the game's connection can fall in the reset.
  display=
  for ((attempt = 0; attempt < 10; attempt++)); do
    n=$((200 + RANDOM % 800))
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for ((i = 0; i < 100; i++)); do
      if DISPLAY=:$n xdotool getdisplaygeometry >/dev/null 2>&1; then
        display=:$n
        break 2
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    stop_game
  done
  if [ -z "$display" ]; then
    fail "no Xvfb display"
    break
  fi
  export DISPLAY=$display

  "$app" >"$work/stdout" 2>"$work/stderr" &
  app_pid=$!

  # No window manager: the window opens undecorated at the top-left corner.
  form=
  for ((i = 0; i < 300; i++)); do
    form=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -1)
    [ -n "$form" ] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$form" ]; then
    fail "no Form1 window"
    stop_game
    continue
  fi

  # "Via" is at (24, 200), 41 by 25 pixels; the window gets a moment to take
  # input first. Then the pointer rests on the window's bottom-left corner,
  # away from where the verdict box opens.
  sleep 0.2
  xdotool mousemove 44 212 click 1 mousemove 5 378

  storm_start=$(now_ms)
  box=
  while true; do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      break
    fi
    box=$(verdict_box) && break
    if (($(now_ms) - storm_start > verdict_limit * 1000)); then
      break
    fi
    xdotool type --delay 3 "$(storm_text)" 2>>"$work/xdotool.log"
    keys=$((keys + chunk))
  done
  storm_ms=$((storm_ms + $(now_ms) - storm_start))

  if [ -z "$box" ]; then
    if kill -0 "$app_pid" 2>/dev/null; then
      fail "no verdict box after ${verdict_limit} s of keys"
    else
      wait "$app_pid"
      status=$?
      app_pid=
      fail "the program ended before its verdict, status $status"
    fi
    stop_game
    continue
  fi

  # Answer the box: the pointer on it, then Return.
  eval "$(xdotool getwindowgeometry --shell "$box")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) sleep 0.05 key Return

  ended=
  for ((i = 0; i < exit_limit * 10; i++)); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      ended=yes
      break
    fi
    sleep 0.1
  done
  if [ -z "$ended" ]; then
    fail "still running ${exit_limit} s after Return on the verdict box"
    stop_game
    continue
  fi
  wait "$app_pid"
  status=$?
  app_pid=
  if [ "$status" -ne 0 ]; then
    fail "exit status $status"
  elif [ -s "$work/stderr" ]; then
    fail "printed on stderr"
  fi
  stop_game
done

rate=0
((storm_ms > 0)) && rate=$((keys * 1000 / storm_ms))
echo "soak: $games games in $((SECONDS - started)) s, $keys keys sent at $rate keys/s while storming, $failures failed"
rm -rf "$work"
((games > 0 && failures == 0))
