#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# scripts/play as a player on Debian SUITE runs it: in a minimal system of
# that release with only what scripts/install-deps play installs there (made
# by debian-system.sh --play, and kept), on a copy of the source tree as a
# clone has it, it builds the game and opens it; play-board.sh sees its board
# on a private Xvfb of this machine.
# Needs root, or sudo: the system's files keep their owners, and the game is
# built and runs there through chroot.
# Usage: play-on-debian.sh SUITE SOURCE_DIR
set -euo pipefail
suite=$1 source_dir=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

started=$(date +%s)
tarball=$("$here/debian-system.sh" --play "$suite")
scratch=$(mktemp -d /var/tmp/riflessi-play-on-debian.XXXXXX)
trap '"${sudo[@]}" rm -rf --one-file-system "$scratch"' EXIT
chmod 755 "$scratch"
root=$scratch/root
mkdir "$root"
"${sudo[@]}" tar -C "$root" -xf "$tarball"
# shellcheck disable=SC2016 # dpkg-query's fields
"${sudo[@]}" chroot "$root" dpkg-query -W -f='${db:Status-Abbrev} ${Installed-Size}\n' \
    | awk -v name="$(basename "$tarball")" \
        '$1 == "ii" {n++; kib += $2} END {printf "play-on-debian: %s: %d packages, %d MiB installed\n", name, n, kib / 1024}'

# The clone's files, none of its builds.
"${sudo[@]}" mkdir "$root/opt/riflessi"
tar -C "$source_dir" --exclude=./.git --exclude='./build*' --exclude='./obj-*' \
    --exclude=./dist --exclude=./.cache -cf - . | "${sudo[@]}" tar -C "$root/opt/riflessi" -xf -

# In mount and process namespaces of their own: the system sees this
# machine's /dev, /proc and /tmp (where the X server has its socket and the
# check its work folder), and whatever is left running when the check ends
# (a build it gave up on) goes with it.
# shellcheck disable=SC2016 # expanded by the inner shell
"${sudo[@]}" unshare --mount --propagation private --pid --fork --mount-proc \
    env ROOT="$root" bash -euo pipefail -c '
mount -t proc proc "$ROOT/proc"
mount --rbind /dev "$ROOT/dev"
mount --rbind /sys "$ROOT/sys"
mount --bind /tmp "$ROOT/tmp"
exec bash "$0" "$ROOT"
' "$here/play-board.sh"
echo "play-on-debian $suite: scripts/play opened the board, in $(($(date +%s) - started)) s"
