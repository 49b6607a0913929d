#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# What scripts/play and scripts/test ask apt to install, read from the real
# scripts run against stand-ins for apt-get, dpkg and dpkg-query (on PATH):
# apt-get records the packages it is asked for and fails, which stops the
# script there. Checked against scripts/install-deps' groups and against what
# debian/control says building and running the game needs.
# Usage: check-install-deps.sh SOURCE_DIR
set -euo pipefail
source_dir=$(realpath "$1")
install_deps=$source_dir/scripts/install-deps

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir "$work/bin"
# apt-get: "install" records its packages, one a line, and fails as apt does.
cat >"$work/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
command=
while [ $# -gt 0 ]; do
    case $1 in
        -o) shift ;;
        -*) ;;
        *) if [ -z "$command" ]; then command=$1; else echo "$1" >>"$STUB_DIR/asked"; fi ;;
    esac
    shift
done
echo "$command" >>"$STUB_DIR/apt-commands"
[ "$command" != install ] || exit 100
EOF
# dpkg-query: a package is installed when it is in the file "installed".
# (A shell lighter than bash: it runs once for every package.)
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
set -eu
for package; do :; done
grep -qxF "$package" "$STUB_DIR/installed" || { echo "dpkg-query: no packages found matching $package" >&2; exit 1; }
echo "install ok installed"
EOF
# dpkg: no foreign architecture yet; one added is recorded.
cat >"$work/bin/dpkg" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
case $1 in
    --print-foreign-architectures) ;;
    --add-architecture) echo "$2" >>"$STUB_DIR/architectures" ;;
    *) echo "dpkg stand-in: unexpected $*" >&2; exit 1 ;;
esac
EOF
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
# What scripts/play and scripts/test run after install-deps: never reached
# while apt-get fails, and stopped there if it were (no build, no suite).
for next in cmake ctest reuse; do
    # shellcheck disable=SC2016 # expanded by the stand-in
    printf '#!/bin/sh\necho %s >>"$STUB_DIR/went-on"\nexit 1\n' "$next" >"$work/bin/$next"
done
chmod 755 "$work/bin/"*

# run_stubbed INSTALLED COMMAND...: runs COMMAND with the stand-ins, the
# packages in the file INSTALLED already installed; leaves what was asked in
# $work/asked (sorted), the architectures added in $work/architectures and
# apt-get's commands in $work/apt-commands. Prints COMMAND's exit status.
run_stubbed() {
    local installed=$1 status=0
    shift
    rm -f "$work/asked" "$work/architectures" "$work/apt-commands" "$work/went-on"
    touch "$work/asked" "$work/architectures" "$work/apt-commands" "$work/went-on"
    cp "$installed" "$work/installed"
    PATH=$work/bin:$PATH STUB_DIR=$work "$@" >"$work/out" 2>&1 || status=$?
    sort -o "$work/asked" "$work/asked"
    echo "$status"
}

group() { "$install_deps" --list "$@" | sort; }
: >"$work/none"

# Each package is named once, and every group names some.
"$install_deps" --list play tests windows release >"$work/named"
duplicates=$(sort "$work/named" | uniq -d)
[ -z "$duplicates" ] || fail "named in more than one place: $duplicates"
for name in play tests windows release; do
    [ -n "$(group "$name")" ] || fail "the group $name is empty"
done
cmp -s <("$install_deps" --list | sort) <(sort "$work/named") || fail "install-deps --list is not the four groups"

# scripts/play asks for the play group, nothing of another architecture.
status=$(run_stubbed "$work/none" "$source_dir/scripts/play")
if [ "$status" -eq 0 ] || [ -s "$work/went-on" ]; then
    fail "scripts/play went on after apt-get install failed"
fi
group play >"$work/play"
diff -u "$work/play" "$work/asked" >&2 || fail "scripts/play asked for other packages than the play group (above: - group, + asked)"
[ ! -s "$work/architectures" ] || fail "scripts/play added the architectures: $(cat "$work/architectures")"
cp "$work/asked" "$work/play-asked"

# Nothing of the Windows build, the packages or the release.
others=$(comm -12 "$work/play-asked" <(group windows release))
[ -z "$others" ] || fail "scripts/play installs what the Windows build, the packages or the release need: $others"

# What building and running the game needs, from debian/control: its build
# dependencies but debhelper's, and the package's recommendations; then the
# compiler that build-essential gives a package build, Qt's tools that the
# build runs (moc, rcc) and its platform plugins, which the package gets
# through Qt's own dependencies. scripts/play installs that and no more.
{
    awk '/^[^ \t]/ { keep = ($1 == "Build-Depends:" || $1 == "Recommends:"); sub(/^[^:]*:/, "") }
         keep' "$source_dir/debian/control" \
        | tr ',' '\n' | awk 'NF {print $1}' | grep -vx debhelper-compat
    printf '%s\n' g++ qt6-base-dev-tools qt6-qpa-plugins
} | sort -u >"$work/needed"
[ "$(wc -l <"$work/needed")" -ge 10 ] || fail "debian/control read wrong: $(cat "$work/needed")"
missing=$(comm -23 "$work/needed" "$work/play-asked")
[ -z "$missing" ] || fail "scripts/play does not install what the game needs: $missing"
extra=$(comm -13 "$work/needed" "$work/play-asked")
[ -z "$extra" ] || fail "scripts/play installs what building and running the game does not need: $extra"

# scripts/test asks for every group, each package once, and adds arm64 for
# the cross build.
status=$(run_stubbed "$work/none" "$source_dir/scripts/test")
if [ "$status" -eq 0 ] || [ -s "$work/went-on" ]; then
    fail "scripts/test went on after apt-get install failed"
fi
diff -u <(sort "$work/named") "$work/asked" >&2 || fail "scripts/test asked for other packages than all the groups (above: - groups, + asked)"
[ "$(cat "$work/architectures")" = arm64 ] || fail "scripts/test added the architectures '$(cat "$work/architectures")', not arm64"

# With the play group installed, another play asks apt for nothing.
status=$(run_stubbed "$work/play" "$install_deps" play)
[ "$status" -eq 0 ] || fail "install-deps play failed ($status) with its packages installed: $(cat "$work/out")"
[ ! -s "$work/apt-commands" ] || fail "install-deps play ran apt-get $(cat "$work/apt-commands") with its packages installed"
# ... and of the whole list, only what the others add.
status=$(run_stubbed "$work/play" "$install_deps")
diff -u <(comm -23 <(sort "$work/named") "$work/play") "$work/asked" >&2 \
    || fail "install-deps asked for packages already installed, or left some out (above: - missing, + asked)"

# A group it does not know installs nothing.
status=$(run_stubbed "$work/none" "$install_deps" play tset)
[ "$status" -eq 2 ] || fail "install-deps play tset exited $status, not 2 (usage)"
[ ! -s "$work/apt-commands" ] || fail "install-deps play tset ran apt-get"
echo "scripts/play: $(wc -l <"$work/play-asked") packages of $(wc -l <"$work/named")"
