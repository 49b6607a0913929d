#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Runs the package's own tests (debian/tests) as Debian's CI does, with
# autopkgtest, on a package already built (check-deb.sh keeps it) and a clean
# copy of the source tree, in a throwaway system of SUITE: autopkgtest's
# unshare runner unpacks the minimal system of debian-system.sh (made first
# when it is not cached) and installs the package and what its tests need
# there, with that system's apt. Nothing is installed on this machine, and its
# files are left as they were. Needs root, or sudo (the system's files keep
# their owners). Usage: autopkgtest.sh SUITE SOURCE_DIR DEB
set -euo pipefail
suite=$1 source_dir=$(realpath "$2") deb=$(realpath "$3")
here=$(dirname "$(realpath "$0")")
[ -f "$deb" ] || { echo "FAIL: no package $3" >&2; exit 1; }
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

tarball=$("$here/debian-system.sh" "$suite")
scratch=$(mktemp -d)
# autopkgtest's output is root's.
trap '"${sudo[@]}" rm -rf --one-file-system "$scratch"' EXIT
chmod 755 "$scratch"
# The tests' sources without git's data, build folders and downloads.
tree=$scratch/source
mkdir "$tree"
tar -C "$source_dir" --exclude=./.git --exclude='./build*' --exclude='./obj-*' \
    --exclude=./dist --exclude=./.cache -cf - . | tar -C "$tree" -xf -

# The unshare runner maps the system's users onto root's subordinate ids
# (unshare --map-auto), and Debian 12's unshare takes the first range of the
# file whoever it is given to. So the run sees copies of /etc/subuid and
# /etc/subgid with root's range first: its own, else (a fresh Debian gives it
# none) one past every range given out. The machine's files stay as they are.
for file in subuid subgid; do
    [ -f "/etc/$file" ] || { echo "FAIL: no /etc/$file (from the passwd package)" >&2; exit 1; }
    awk -F: '$1 == "root" && !own { own = $0; next }
        { rest[n++] = $0; if ($2 + $3 > top) top = $2 + $3 }
        END {
            print own ? own : "root:" (top > 1000000000 ? top : 1000000000) ":65536"
            for (i = 0; i < n; i++) print rest[i]
        }' "/etc/$file" >"$scratch/$file"
done

echo "autopkgtest: $(basename "$deb") on Debian $suite, in $(basename "$tarball")"
# apt's lists there are refreshed first: kept since the system was made, they
# may name versions that a later point release took out of the archive. Only
# the package lists that the system was made with (no translations, no
# AppStream metadata, which no test reads): unchanged, they are not fetched.
refresh='apt-get update -q -o Acquire::Languages=none -o Acquire::IndexTargets::deb::DEP-11::DefaultEnabled=false'
status=0
# shellcheck disable=SC2016 # expanded by the inner shell
"${sudo[@]}" unshare --mount --propagation private env SCRATCH="$scratch" bash -euo pipefail -c '
for file in subuid subgid; do
    mount --bind "$SCRATCH/$file" "/etc/$file"
done
exec "$@"' _ autopkgtest --output-dir "$scratch/out" --setup-commands="$refresh" \
    "$deb" "$tree/" -- unshare --release "$suite" --tarball "$tarball" || status=$?
# 0 only: autopkgtest's 2 means a test was skipped, and none of ours may be.
if [ "$status" -ne 0 ]; then
    kept=$(mktemp -d "${TMPDIR:-/tmp}/riflessi-autopkgtest.XXXXXX")
    "${sudo[@]}" cp -a "$scratch/out/." "$kept/"
    echo "FAIL: autopkgtest on Debian $suite exited with status $status; its output is kept in $kept" >&2
    exit 1
fi
echo "autopkgtest: $(basename "$deb") passed its tests on Debian $suite"
