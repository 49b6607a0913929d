#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# mmdebstrap's last step for the player's system (debian-system.sh --play):
# runs this clone's scripts/install-deps play in the system being made at
# ROOT, as a player's machine would, and says how many packages it added and
# their installed size.
# Usage: play-system-hook.sh ROOT
set -euo pipefail
root=$1
install_deps=$(dirname "$(realpath "$0")")/../../scripts/install-deps

# The packages installed there, and their size in KiB.
# shellcheck disable=SC2016 # dpkg-query's fields
installed()
{
    chroot "$root" dpkg-query -W -f='${db:Status-Abbrev} ${Installed-Size}\n' \
        | awk '$1 == "ii" {n++; kib += $2} END {print n, kib}'
}

read -r before before_kib < <(installed)
cp "$install_deps" "$root/tmp/install-deps"
# apt's and dpkg's lines only when it fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! chroot "$root" bash /tmp/install-deps play >"$log" 2>&1; then
    cat "$log" >&2
    echo "debian-system: install-deps play failed" >&2
    exit 1
fi
grep '^Installing:' "$log" >&2 || true
rm "$root/tmp/install-deps"
chroot "$root" apt-get clean
read -r after after_kib < <(installed)
echo "debian-system: install-deps play added $((after - before)) packages," \
    "$(((after_kib - before_kib) / 1024)) MiB installed, to the $before of the minimal system" \
    "($((before_kib / 1024)) MiB)" >&2
