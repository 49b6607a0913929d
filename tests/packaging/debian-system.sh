#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Prints the path of a minimal Debian system for SUITE (a tarball made with
# mmdebstrap from Debian's own archive), making it first when it is not in the
# cache yet. It holds what the package's tests and the game's recommended
# fonts need, and apt's package lists, so that a run on it downloads only what
# the package being tested adds. Kept in ~/.cache/riflessi (RIFLESSI_CACHE),
# outside any clone: a later run uses it again. The name carries a digest of
# what went into it, so a change to the list below makes a new one (and the
# older ones of the same suite are removed).
#
# With --play, a player's system instead: the minimal system and what
# scripts/install-deps play, run there, installs (play-system-hook.sh), and
# nothing of the tests'; no apt lists. Its name carries a digest of the play
# group and of that hook.
#
# With --desktop NAME, the tests' system and a desktop's packages besides,
# listed in tests/desktop/NAME.packages (# for comments; a line that starts
# with "SUITE:" names packages of that suite alone).
#
# Needs root, or sudo (mmdebstrap's root mode keeps the owners of the files).
# RIFLESSI_DEBIAN_MIRROR: the archive (default: the one apt uses here when it
# is Debian's, else deb.debian.org).
# Usage: debian-system.sh [--play | --desktop NAME] SUITE [ARCH]
set -euo pipefail
play=false desktop=
if [ "${1:-}" = --play ]; then
    play=true
    shift
elif [ "${1:-}" = --desktop ]; then
    desktop=$2
    shift 2
fi
suite=$1 arch=${2:-$(dpkg --print-architecture)}
here=$(dirname "$(realpath "$0")")
cache=${RIFLESSI_CACHE:-$HOME/.cache/riflessi}
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# The first Debian archive in apt's sources here, else Debian's own address.
host_mirror()
{
    local uri
    uri=$(grep -hoE '(https?://[^ ]+/debian)/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
        /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1 | tr -d ' ' || true)
    echo "${uri:-http://deb.debian.org/debian}"
}
mirror=${RIFLESSI_DEBIAN_MIRROR:-$(host_mirror)}

options=(--variant=apt --architectures="$arch")
if $play; then
    hook=$here/play-system-hook.sh
    name=debian-play-$suite-$arch
    key=$( { "$here/../../scripts/install-deps" --list play; cat "$hook"; } \
        | sha256sum | cut -c1-12)
    options+=(--customize-hook="$hook")
else
    # The tests' own dependencies (debian/tests/control, without the package
    # itself), the package's recommended fonts, and what running it in that
    # system beside the host's X server uses.
    mapfile -t test_depends < <(sed -n 's/^Depends://p' "$here/../../debian/tests/control" \
        | tr ',' '\n' | awk '{print $1}' | grep -vx '@' | grep -v '^$' | sort -u)
    packages=("${test_depends[@]}" fonts-dejavu-core fonts-comic-neue ca-certificates)
    name=debian-$suite-$arch
    if [ -n "$desktop" ]; then
        list=$here/../desktop/$desktop.packages
        [ -f "$list" ] || { echo "debian-system: no desktop $desktop ($list)" >&2; exit 1; }
        # A line "SUITE: ..." holds for that suite alone.
        mapfile -t -O "${#packages[@]}" packages < <(sed 's/#.*//' "$list" \
            | awk -v suite="$suite:" '$1 ~ /:$/ { if ($1 != suite) next; $1 = "" } 1' | tr -s ' \t' '\n' | grep -v '^$')
        name=debian-$desktop-$suite-$arch
    fi
    key=$(printf '%s\n' "$suite" "$arch" "${packages[@]}" | sha256sum | cut -c1-12)
    # Keeps apt's lists, so that apt resolves the package's dependencies there.
    options+=(--include="$(IFS=,; echo "${packages[*]}")" --skip=cleanup/apt/lists)
fi
tarball=$cache/$name-$key.tar
if [ -s "$tarball" ]; then
    echo "$tarball"
    exit 0
fi

mkdir -p "$cache"
# One run makes it at a time (two clones' tests): a second waits, then uses
# the system the first one made, or makes it itself if that one failed.
exec {lock}>>"$cache/$name.lock"
if ! flock -n "$lock"; then
    echo "debian-system: another run is making Debian $suite ($arch); waiting for it, up to 60 min" >&2
    flock -w 3600 "$lock" || { echo "debian-system: gave up after 60 min: $cache/$name.lock is still held" >&2; exit 1; }
fi
if [ -s "$tarball" ]; then
    echo "$tarball"
    exit 0
fi
partial=$tarball.partial
trap 'rm -f "$partial"' EXIT
echo "debian-system: making Debian $suite ($arch) from $mirror in $tarball" >&2
"${sudo[@]}" nice mmdebstrap --quiet "${options[@]}" --format=tar \
    "$suite" "$partial" "$mirror" >&2
"${sudo[@]}" chown "$(id -u):$(id -g)" "$partial"
for older in "$cache/$name-"*.tar; do
    [ "$older" = "$tarball" ] || rm -f "$older"
done
mv "$partial" "$tarball"
trap - EXIT
echo "$tarball"
