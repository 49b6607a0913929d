#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The package on another Debian release than the one it was built on (trixie,
# Debian 13, with its own Qt), in a minimal system made by debian-system.sh:
#  1. the package's own tests (debian/tests) with autopkgtest's unshare
#     runner, which installs the package there with apt (autopkgtest.sh);
#  2. the X11 end-to-end suite of BUILD_DIR (ctest -L e2e), with the game
#     installed there with apt and run inside that system (its loader, its Qt,
#     its fonts) on the suite's own Xvfb of this machine.
# Needs root, or sudo: the system's files keep their owners, and the game
# runs there through chroot.
# Usage: on-debian.sh SUITE SOURCE_DIR BUILD_DIR DEB
set -euo pipefail
suite=$1 source_dir=$(realpath "$2") build_dir=$(realpath "$3") deb=$(realpath "$4")
here=$(dirname "$(realpath "$0")")
[ -f "$deb" ] || { echo "FAIL: no package $4" >&2; exit 1; }
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# 1. The package's own tests, as Debian's CI runs them, in a throwaway
# system of that release.
"$here/autopkgtest.sh" "$suite" "$source_dir" "$deb"

tarball=$("$here/debian-system.sh" "$suite")
scratch=$(mktemp -d /var/tmp/riflessi-on-debian.XXXXXX)
trap '"${sudo[@]}" rm -rf --one-file-system "$scratch"' EXIT
chmod 755 "$scratch"

# 2. The end-to-end suite against the game installed in that system.
root=$scratch/root
mkdir "$root"
"${sudo[@]}" tar -C "$root" -xf "$tarball"
# The package where apt in that system sees it.
"${sudo[@]}" cp "$deb" "$root/opt/"
# The game runs there as the suite's command: same process (exec), the
# suite's environment, and its working folder where that system has it (the
# suite's work folders in /tmp), else /.
cat >"$scratch/riflessi" <<EOF
#!/bin/sh
wd=\$PWD
[ -d "$root\$wd" ] || wd=/
exec unshare --root="$root" --wd="\$wd" /usr/games/riflessi "\$@"
EOF
chmod 755 "$scratch/riflessi"

# In a mount namespace of its own: the system sees this machine's /dev, /proc
# and /tmp (where the suite's X server has its socket and the suite its work
# folders), and all of it goes when the suite ends.
# shellcheck disable=SC2016 # expanded by the inner shell
"${sudo[@]}" unshare --mount --propagation private env \
    ROOT="$root" DEB="/opt/$(basename "$deb")" BUILD_DIR="$build_dir" GAME="$scratch/riflessi" \
    SUITE="$suite" bash -euo pipefail -c '
mount -t proc proc "$ROOT/proc"
mount --rbind /dev "$ROOT/dev"
mount --rbind /sys "$ROOT/sys"
mount --bind /tmp "$ROOT/tmp"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
echo "on-debian $SUITE: apt install $(basename "$DEB")"
chroot "$ROOT" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$DEB"
qt=$(chroot "$ROOT" dpkg-query -W -f="\${Version}" libqt6core6t64 2>/dev/null \
    || chroot "$ROOT" dpkg-query -W -f="\${Version}" libqt6core6)
echo "on-debian $SUITE: Qt there: $qt"
# The pixel judge takes the pixel ratio as that Qt holds it.
export BOARD_SCAN_QT=${qt%%[+~-]*}
echo "on-debian $SUITE: the end-to-end suite against the game installed there"
RIFLESSI_E2E_GAME=$GAME ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" -L "^e2e\$" -LE windows
'
