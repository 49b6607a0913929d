#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# One row of the desktop matrix: the Debian system of DESKTOP (made once by
# debian-system.sh --desktop and cached), the package installed there with
# apt, then session.sh VARIANT played there, cut off from the network (its
# own X displays and buses). The grabs it leaves are judged here with
# BOARD_SCAN (riflessi-board-scan) and for the contrast of every text
# (contrast.py). Writes OUT/results, one line a check:
# "CHECK<TAB>PASS|FAIL<TAB>DETAIL"; exits 1 if a check failed.
# Needs root, or sudo.
# Usage: on-desktop.sh DESKTOP VARIANT SUITE DEB BOARD_SCAN OUT
set -euo pipefail
desktop=$1 variant=$2 suite=$3 deb=$(realpath "$4") board_scan=$(realpath "$5") out=$6
here=$(dirname "$(realpath "$0")")
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
mkdir -p "$out"
out=$(realpath "$out")
tarball=$("$here/../packaging/debian-system.sh" --desktop "$desktop" "$suite")
scratch=$(mktemp -d /var/tmp/riflessi-desktop.XXXXXX)
trap '"${sudo[@]}" rm -rf --one-file-system "$scratch"' EXIT
root=$scratch/root
mkdir -m 755 "$root"
"${sudo[@]}" tar -C "$root" -xf "$tarball"
"${sudo[@]}" cp "$deb" "$root/opt/"
"${sudo[@]}" mkdir -p "$root/opt/riflessi-desktop"
"${sudo[@]}" cp "$here/session.sh" "$here/gnome-wayland.sh" "$here/mutter-remote.py" "$here/kde-wayland.sh" \
    "$here/kwin-input.c" "$here/kwin.py" "$here/cm-owner.c" "$here/pixel-key.c" "$here/weston-keys.sh" "$here/weston-xwayland.sh" "$here/../support/harness.sh" \
    "$here/../e2e/wm-close.c" "$root/opt/riflessi-desktop/"

# shellcheck disable=SC2016 # expanded by the inner shell
"${sudo[@]}" unshare --mount --propagation private env ROOT="$root" DEB="/opt/$(basename "$deb")" \
    VARIANT="$variant" bash -euo pipefail -c '
mount -t proc proc "$ROOT/proc"
mount --rbind /dev "$ROOT/dev"
mount --rbind /sys "$ROOT/sys"
mount -t tmpfs tmpfs "$ROOT/tmp"
mount -t tmpfs tmpfs "$ROOT/run"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
chroot "$ROOT" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$DEB" >"$ROOT/opt/apt.log" 2>&1 \
    || { tail -n 20 "$ROOT/opt/apt.log" >&2; exit 1; }
for tool in wm-close cm-owner pixel-key; do
    chroot "$ROOT" gcc -O2 -o "/opt/riflessi-desktop/$tool" "/opt/riflessi-desktop/$tool.c" -lX11
done
# (Debian 13 names it libqt6core6t64, Debian 12 libqt6core6.)
chroot "$ROOT" dpkg-query -W -f="\${db:Status-Abbrev} \${Version}\n" "libqt6core6*" | awk "/^ii/ {print \$2}" >"$ROOT/opt/qt-version"
# A network of its own: the abstract sockets of its X servers are its own;
# and processes of its own: whatever the session started ends with it.
unshare --net --pid --fork --kill-child chroot "$ROOT" bash /opt/riflessi-desktop/session.sh "$VARIANT" /opt/out >"$ROOT/opt/session.log" 2>&1 || true
'
"${sudo[@]}" cp -r "$root/opt/out/." "$out/"
"${sudo[@]}" cp "$root/opt/session.log" "$out/"
"${sudo[@]}" chown -R "$(id -u):$(id -g)" "$out"
grep -q '^session.end' "$out/results" 2>/dev/null \
    || printf 'session.end\tFAIL\tthe session ended early: %s\n' "$(tail -n 3 "$out/session.log" | tr '\n' ';')" >>"$out/results"
qt=$(cat "$root/opt/qt-version")
export BOARD_SCAN_QT=${qt%%[+~-]*}

judge()
{
    local check=$1 problems
    shift
    if problems=$("$@" 2>&1); then
        printf '%s\tPASS\t\n' "$check" >>"$out/results"
    else
        printf '%s\tFAIL\t%s\n' "$check" "$(tr '\n' ';' <<<"$problems")" >>"$out/results"
    fi
}
# The board's judge knows the plain style's shapes; Breeze (KDE) rounds the
# corners of "Via", draws check boxes smaller than their controls, centres
# the frame's title, and draws its buttons (Via, and the lanes it draws
# before the game colours them) a pixel inside their place. Those lines are
# its own; every other line, a lane's own face or a counter's above all,
# fails the row.
board()
{
    local problems status=0
    problems=$("$board_scan" board "$@") || status=$?
    if [ "$(cat "$out/style" 2>/dev/null)" = breeze ]; then
        problems=$(grep -vE '^FAIL (Frame1 title: no caption|Command7: [LRTB] border found along [0-9]+ %|Check[1-6]: [LRTB] border found along [0-9]+ %|Command[1-57]: [LRTB] line 1 px in from the rule.s edge)' <<<"$problems" || true)
        [ -n "$problems" ] || status=0
    fi
    [ -z "$problems" ] || echo "$problems"
    return "$status"
}
[ -s "$out/start.png" ] && judge board.borders board "$out/start.png" 1
[ -s "$out/lit.png" ] && judge board.lit board "$out/lit.png" 1 lit
[ -s "$out/box.png" ] && judge verdict.box "$board_scan" box "$out/box.png"
# Every text readable on what lies behind it, under every scheme (a dark
# one is where the desktop's text colours meet the lanes' own faces).
for image in start lit box; do
    [ -s "$out/$image.png" ] && judge "contrast.$image" python3 "$here/contrast.py" "$image" "$out/$image.png"
done
! grep -q $'\tFAIL\t' "$out/results"
