#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The X11 end-to-end suite of BUILD_DIR (ctest -L e2e) against the game of a
# package for another architecture (arm64), run under qemu-user on the
# suite's own Xvfb of this machine. The game loads that architecture's Qt and
# libraries from Debian's multiarch folders (qt6-base-dev:arm64 and
# qt6-qpa-plugins:arm64 beside this machine's own), and its fonts from here.
#
# The emulator is several times slower than the board: the suite is told so
# (E2E_EMULATED=1), and its checks that measure time allow for it.
# Usage: on-qemu.sh BUILD_DIR DEB
set -euo pipefail
build_dir=$(realpath "$1") deb=$(realpath "$2")
[ -f "$deb" ] || { echo "FAIL: no package $2" >&2; exit 1; }
arch=$(dpkg-deb --field "$deb" Architecture)
cpu=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)
qemu=/usr/bin/qemu-$cpu
[ -x "$qemu" ] || { echo "FAIL: no $qemu (qemu-user) for $arch" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb --extract "$deb" "$scratch/root"
game=$scratch/root/usr/games/riflessi
file -b "$game" | grep -q "$([ "$cpu" = aarch64 ] && echo 'ARM aarch64' || echo ELF)" \
    || { echo "FAIL: $game is not a program for $arch: $(file -b "$game")" >&2; exit 1; }
# The game runs as the suite's command: the emulator takes its process (exec).
cat >"$scratch/riflessi" <<EOF
#!/bin/sh
exec "$qemu" "$game" "\$@"
EOF
chmod 755 "$scratch/riflessi"

echo "on-qemu: the end-to-end suite against $(basename "$deb")'s game under $(basename "$qemu")"
RIFLESSI_E2E_GAME=$scratch/riflessi E2E_EMULATED=1 \
    ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" -L '^e2e$' -LE windows
