#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# autopkgtest.sh with stand-ins for autopkgtest and for debian-system.sh: the
# package's tests run with the unshare runner on the system made for the
# suite, never on this machine; in that run alone, root's subordinate ids
# come first in /etc/subuid and /etc/subgid (its own, else a range past every
# one given out), which stay as they were; any status of autopkgtest but 0
# fails, with its output kept.
# Needs root (each case runs in a mount namespace of its own, with its own
# /etc/subuid and /etc/subgid). Usage: check-autopkgtest.sh AUTOPKGTEST_SH
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The script beside a stand-in for debian-system.sh, which names a system.
mkdir "$work/scripts" "$work/bin" "$work/source" "$work/tmp"
cp "$1" "$work/scripts/autopkgtest.sh"
printf '#!/bin/sh\necho "%s/system-$1.tar"\n' "$work" >"$work/scripts/debian-system.sh"
echo "the package" >"$work/source/README"
touch "$work/riflessi_1_amd64.deb"
# autopkgtest: records its arguments and the ids root may map in that run,
# maps them as the unshare runner does, writes a log, exits with STATUS.
cat >"$work/bin/autopkgtest" <<'EOF'
#!/bin/bash
printf '%s\n' "$@" >"$WORK/args"
grep -h '^root:' /etc/subuid /etc/subgid >"$WORK/seen" || true
unshare --map-auto --map-root-user true || exit 99
while [ "$1" != --output-dir ]; do shift; done
mkdir -p "$2"
echo "the tests' log" >"$2/log"
exit "$STATUS"
EOF
chmod 755 "$work/scripts/"* "$work/bin/autopkgtest"

# Runs the script with autopkgtest ending on STATUS, with SUBIDS as
# /etc/subuid and /etc/subgid; prints its status.
run() {
    local status=$1 subids=$2
    printf '%s' "$subids" >"$work/subids"
    cp "$work/subids" "$work/subuid"
    cp "$work/subids" "$work/subgid"
    rm -f "$work/args" "$work/seen"
    rm -rf "${work:?}/tmp/"*
    # shellcheck disable=SC2016 # expanded by the inner shell
    unshare --mount --propagation private env WORK="$work" STATUS="$status" \
        PATH="$work/bin:$PATH" TMPDIR="$work/tmp" bash -c '
mount --bind "$WORK/subuid" /etc/subuid
mount --bind "$WORK/subgid" /etc/subgid
status=0
"$WORK/scripts/autopkgtest.sh" bookworm "$WORK/source" "$WORK/riflessi_1_amd64.deb" \
    >"$WORK/out" 2>&1 || status=$?
echo "$status"' || fail "the run's namespace failed"
}

# case, status of autopkgtest, /etc/subuid and /etc/subgid (| ends a line,
# - is empty), the range root maps in that run, the script's status
while read -r name status subids seen expected; do
    [ "$subids" != - ] || subids=
    subids=${subids//|/$'\n'}
    echo "$name:"
    got=$(run "$status" "$subids")
    sed 's/^/  /' "$work/out"
    [ "$got" = "$expected" ] || fail "$name: the script ended with $got, not $expected"
    grep -qx unshare "$work/args" && grep -qx -- "--tarball" "$work/args" \
        && grep -qx "$work/system-bookworm.tar" "$work/args" \
        || fail "$name: autopkgtest was not given the unshare runner on the suite's system: $(paste -sd ' ' "$work/args")"
    ! grep -qx null "$work/args" || fail "$name: the tests ran on this machine (null runner)"
    cmp -s "$work/subids" "$work/subuid" && cmp -s "$work/subids" "$work/subgid" \
        || fail "$name: /etc/subuid or /etc/subgid was changed"
    [ "$(paste -sd ' ' "$work/seen")" = "$seen $seen" ] \
        || fail "$name: root's ids in that run were '$(paste -sd ' ' "$work/seen")', not '$seen' for both"
    if [ "$expected" -ne 0 ]; then
        kept=$(sed -n 's/.*its output is kept in //p' "$work/out")
        [ -n "$kept" ] && [ "$(cat "$kept/log" 2>/dev/null)" = "the tests' log" ] \
            || fail "$name: autopkgtest's output was not kept"
    fi
done <<EOF
passed-no-range-yet 0 - root:1000000000:65536 0
passed-past-given-ranges 0 player:1000000000:65536|guest:100000:65536| root:1000065536:65536 0
passed-root-has-range 0 root:200000:65536| root:200000:65536 0
passed-root-range-not-first 0 player:1000000000:65536|root:200000:65536| root:200000:65536 0
a-test-failed 4 - root:1000000000:65536 1
a-test-skipped 2 - root:1000000000:65536 1
no-test-ran 8 - root:1000000000:65536 1
EOF
echo "autopkgtest.sh checked"
