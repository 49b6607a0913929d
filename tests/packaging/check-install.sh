#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Installs the build into a scratch root (DESTDIR), under the prefix it was
# configured with, and checks what lands there.
# Usage: check-install.sh CMAKE BUILD_DIR APP_ID VERSION PREFIX FULL_BINDIR
set -euo pipefail
cmake=$1 build=$2 id=$3 version=$4 prefix=$5 bindir=$6

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR=$root "$cmake" --install "$build" >/dev/null
usr=$root$prefix
desktop=$usr/share/applications/$id.desktop
metainfo=$usr/share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] || fail "no desktop entry $desktop"
[ -f "$metainfo" ] || fail "no metadata $metainfo"

desktop-file-validate "$desktop"
appstreamcli validate --no-net --strict "$metainfo"
# The metadata against the tree: its launchable names an installed desktop entry.
appstreamcli validate-tree --no-net --strict "$usr"

# The entry starts the installed program, by its full path.
exec_path=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ "$exec_path" = "$bindir/riflessi" ] || fail "Exec=$exec_path, not $bindir/riflessi"
[ -x "$root$exec_path" ] || fail "Exec=$exec_path is not an installed program"

# The manual page, in section 6 (games), names this version.
man=$usr/share/man/man6/riflessi.6
[ -f "$man" ] || fail "no manual page $man"
grep -q "^\.TH RIFLESSI 6 .*\"riflessi $version\"" "$man" || fail "the manual page does not name version $version"

# The entry's icon is in the hicolor theme at both drawn sizes and as a drawing.
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16 32; do
    png=$usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
    [ -f "$png" ] || fail "no ${size} px icon $png"
    file -b "$png" | grep -q "^PNG image data, $size x $size," \
        || fail "$png is not a $size px PNG: $(file -b "$png")"
done
svg=$usr/share/icons/hicolor/scalable/apps/$icon.svg
[ -f "$svg" ] || fail "no scalable icon $svg"
file -b "$svg" | grep -q "SVG" || fail "$svg is not an SVG drawing: $(file -b "$svg")"

# The release list names this version.
grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\"" "$metainfo" \
    || fail "the metadata has no release $version"

echo "installed tree checked"
