#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Builds the Debian package from a copy of the source tree, as a user would
# with dpkg-buildpackage, and checks it: lintian with no error and no warning,
# its control fields, its file list and the desktop files it installs.
# Nothing is written into the source tree and nothing is installed; the
# package is kept in BINARY_DIR/deb.
#
# With ARCH other than this machine's (arm64), the package is cross-built for
# it (dpkg-buildpackage -a ARCH, on Debian's multiarch), with its widget tests
# run under qemu-user, and kept in BINARY_DIR/deb-ARCH.
# Usage: check-deb.sh SOURCE_DIR BINARY_DIR APP_ID VERSION [ARCH]
set -euo pipefail
source_dir=$(realpath "$1") binary_dir=$(realpath "$2") id=$3 version=$4
build_arch=$(dpkg --print-architecture)
arch=${5:-$build_arch}
kept=$binary_dir/deb
build_options=(-b -us -uc)
# The widget tests run in the main suite; here the package alone is built,
# but for another architecture they run here, under its emulator.
check=nocheck
if [ "$arch" != "$build_arch" ]; then
    kept=$binary_dir/deb-$arch
    build_options+=(-a "$arch")
    check=
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# No package from an earlier run stays behind if this one fails.
rm -rf "$kept"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# One version source: the package's changelog names the version CMake has.
changelog_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
[ "$changelog_version" = "$version" ] \
    || fail "debian/changelog is at $changelog_version, CMake at $version"

# dpkg-buildpackage writes beside the tree and inside debian/: build a copy,
# leaving out git's data and build folders (this test's own included).
tree=$scratch/riflessi-$version
mkdir "$tree"
excludes=(--exclude=./.git --exclude='./build*' --exclude=./obj-\*)
case $binary_dir in
"$source_dir"/*) excludes+=("--exclude=./${binary_dir#"$source_dir"/}") ;;
esac
tar -C "$source_dir" "${excludes[@]}" -cf - . | tar -C "$tree" -xf -

(cd "$tree" && DEB_BUILD_OPTIONS="$check parallel=$(nproc)" \
    dpkg-buildpackage "${build_options[@]}" >"$scratch/build.log" 2>&1) \
    || { tail -n 60 "$scratch/build.log" >&2; fail "dpkg-buildpackage failed"; }
if [ -z "$check" ]; then
    echo "the widget tests of the $arch build, under its emulator:"
    sed -n '/ctest --output-on-failure/,/Total Test time/p' "$scratch/build.log" | sed 's/^/  /'
fi
deb=$scratch/riflessi_${version}_${arch}.deb
changes=$scratch/riflessi_${version}_${arch}.changes
[ -f "$deb" ] || fail "no package $(basename "$deb"): $(ls "$scratch")"

echo "lintian --fail-on error,warning $(basename "$changes"):"
status=0
lintian --fail-on error,warning "$changes" >"$scratch/lintian.out" 2>&1 || status=$?
sed 's/^/  /' "$scratch/lintian.out"
[ "$status" -eq 0 ] || fail "lintian exited with status $status"

field() { dpkg-deb --field "$deb" "$1"; }
expect() {
    local name=$1 want=$2 got
    got=$(field "$name")
    [ "$got" = "$want" ] || fail "$name is '$got', expected '$want'"
}
expect Package riflessi
expect Version "$version"
expect Section games
expect Architecture "$arch"
# The project with a contact address, no person.
maintainer=$(field Maintainer)
[[ $maintainer =~ ^Riflessi\ \<[^@\ ]+@[^@\ ]+\>$ ]] || fail "Maintainer is '$maintainer'"
names() { tr ',|' '\n\n' <<<"$1" | awk '{print $1}'; }
# The dependencies come from the libraries the program links.
depends=$(field Depends)
for library in libc6 libqt6widgets6 libstdc++6; do
    names "$depends" | grep -qxF "$library" || fail "Depends does not name $library: '$depends'"
done
recommends=$(field Recommends)
for package in fonts-dejavu-core fonts-comic-neue qt6-wayland; do
    names "$recommends" | grep -qxF "$package" || fail "Recommends does not name $package: '$recommends'"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for path in \
    ./usr/games/riflessi \
    ./usr/share/man/man6/riflessi.6.gz \
    "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" \
    "./usr/share/icons/hicolor/16x16/apps/$id.png" \
    "./usr/share/icons/hicolor/32x32/apps/$id.png" \
    "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
    ./usr/share/doc/riflessi/copyright \
    ./usr/share/doc/riflessi/changelog.gz; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
! grep -q '^\./usr/bin/' <<<"$contents" || fail "the package puts files in /usr/bin: $(grep '^\./usr/bin/' <<<"$contents")"

# The installed files, unpacked: the desktop entry starts the packaged program.
root=$scratch/root
dpkg-deb --extract "$deb" "$root"
desktop=$root/usr/share/applications/$id.desktop
desktop-file-validate "$desktop"
appstreamcli validate-tree --no-net --strict "$root/usr"
exec_path=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ "$exec_path" = /usr/games/riflessi ] || fail "the desktop entry runs '$exec_path', not /usr/games/riflessi"
[ -x "$root$exec_path" ] || fail "$exec_path is not an executable in the package"
# The program is one for the package's architecture.
machine=$(file -b "$root$exec_path")
case $arch in
amd64) want='x86-64' ;;
arm64) want='ARM aarch64' ;;
*) want= ;;
esac
[ -z "$want" ] || grep -qF "$want" <<<"$machine" || fail "$exec_path is not a program for $arch: $machine"

# Kept for the package's own tests (tests/packaging/autopkgtest.sh), which
# install it.
mkdir "$kept"
cp "$deb" "$kept/"
echo "package $(basename "$deb") checked, kept in $kept"
