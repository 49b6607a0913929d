# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# A virtual keyboard of a chosen layout in the session (wl-keys), sending keys
# by their physical (evdev) code, for the tests that need a layout, or a key
# held down while they look. Sourced after lib.sh, used after wl_start_sway.
#
# Needs: WL_KEYS (the wl-keys program).

# Evdev codes: the lanes' letters at their QWERTY places, and other keys.
KB_LANES=(17 31 45 24 37 50) # W S X O K M
KB_SHIFT=42
KB_SPACE=57
KB_CAPS_LOCK=58
KB_PID=

# kb_open LAYOUT: a keyboard of that layout, for the session's user, in place
# of any opened before.
kb_open()
{
    [ -n "${WL_KEYS:-}" ] && [ -x "$WL_KEYS" ] || harness_fail "WL_KEYS is not an executable: ${WL_KEYS:-unset}"
    kb_close
    if [ ! -x "$WL_RUNTIME/wl-keys" ]; then
        cp "$WL_KEYS" "$WL_RUNTIME/wl-keys"
        chmod 755 "$WL_RUNTIME/wl-keys"
    fi
    coproc KB { exec "${WL_AS[@]}" "${WL_ENV[@]}" "$WL_RUNTIME/wl-keys" "$1" 2>>"$HARNESS_WORK/wl-keys.log"; }
    # Its first keys wait for the keymap to be taken: an empty line is a round trip.
    kb_keys
}

kb_close()
{
    [ -n "$KB_PID" ] || return 0
    local input=${KB[1]:-}
    [ -z "$input" ] || exec {input}>&-
    wait "$KB_PID" 2>/dev/null || true
    KB_PID=
}

# kb_keys KEY...: "N" a press and release of evdev code N, "+N" a press, "-N"
# a release; returns once the compositor has taken them.
kb_keys()
{
    local reply
    echo "$*" >&"${KB[1]}"
    read -r -t "$(harness_allow 10)" reply <&"${KB[0]}" || harness_fail "wl-keys did not answer: $(cat "$HARNESS_WORK/wl-keys.log")"
    [ "$reply" = ok ] || harness_fail "wl-keys answered \"$reply\""
}
