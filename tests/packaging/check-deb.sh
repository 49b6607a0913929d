#!/usr/bin/env bash
# Builds the Debian package into a scratch folder and checks its control
# fields and its contents. Installs nothing.
# Usage: check-deb.sh CPACK BUILD_DIR APP_ID VERSION
set -euo pipefail
cpack=$1 build=$2 id=$3 version=$4

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && "$cpack" -G DEB -B "$out" >"$out/cpack.log" 2>&1) \
    || { cat "$out/cpack.log" >&2; fail "cpack failed"; }
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in $out"
deb=${debs[0]}

field() { dpkg-deb --field "$deb" "$1"; }
expect() {
    local name=$1 want=$2 got
    got=$(field "$name")
    [ "$got" = "$want" ] || fail "$name is '$got', expected '$want'"
}
expect Package riflessi
expect Version "$version"
expect Section games
expect Maintainer Riflessi
expect Architecture "$(dpkg --print-architecture)"
# The dependencies come from the libraries the program links.
depends=$(field Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')
for library in libc6 libqt6widgets6 libstdc++6; do
    grep -qxF "$library" <<<"$names" || fail "Depends does not name $library: '$depends'"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for path in \
    ./usr/bin/riflessi \
    "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" \
    "./usr/share/icons/hicolor/16x16/apps/$id.png" \
    "./usr/share/icons/hicolor/32x32/apps/$id.png" \
    "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
    ./usr/share/doc/riflessi/copyright; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done

echo "package $(basename "$deb") checked"
