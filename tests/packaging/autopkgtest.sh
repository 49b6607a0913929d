#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Runs the package's own tests (debian/tests) as Debian's CI does, with
# autopkgtest, on a package already built (check-deb.sh keeps it) and a clean
# copy of the source tree. The null runner tests on this machine: it installs
# the package and the tests' dependencies with apt, so it runs as root (with
# sudo otherwise). A package that was not installed before is purged after.
# Usage: autopkgtest.sh SOURCE_DIR DEB
set -euo pipefail
source_dir=$(realpath "$1") deb=$(realpath "$2")
[ -f "$deb" ] || { echo "FAIL: no package $2" >&2; exit 1; }
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

scratch=$(mktemp -d)
# autopkgtest's output is root's.
trap '"${sudo[@]}" rm -rf "$scratch"' EXIT
# The tests' sources without git's data, build folders and downloads.
tree=$scratch/source
mkdir "$tree"
tar -C "$source_dir" --exclude=./.git --exclude='./build*' --exclude='./obj-*' \
    --exclude=./dist --exclude=./.cache -cf - . | tar -C "$tree" -xf -

package=$(dpkg-deb --field "$deb" Package)
installed_before=no
dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' && installed_before=yes

status=0
"${sudo[@]}" autopkgtest --output-dir "$scratch/out" "$deb" "$tree/" -- null || status=$?
if [ "$installed_before" = no ]; then
    "${sudo[@]}" dpkg --purge "$package" >/dev/null
fi
# 0 only: autopkgtest's 2 means a test was skipped, and none of ours may be.
if [ "$status" -ne 0 ]; then
    kept=$(mktemp -d "${TMPDIR:-/tmp}/riflessi-autopkgtest.XXXXXX")
    "${sudo[@]}" cp -a "$scratch/out/." "$kept/"
    echo "FAIL: autopkgtest exited with status $status; its output is kept in $kept" >&2
    exit 1
fi
echo "autopkgtest: $(basename "$deb") passed its tests"
