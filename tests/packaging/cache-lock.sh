#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The cache lock of scripts/build-windows-qt (scripts/lib/cache-lock.sh), with
# a stand-in for Qt's build, in a cache folder of the test's own: two runs at
# once build once, a run that waited for a failed build builds in turn, and a
# wait past its bound stops with a message.
# Usage: cache-lock.sh CACHE_LOCK_SH
set -euo pipefail
# shellcheck source=../../scripts/lib/cache-lock.sh
source "$1"

dir=$(mktemp -d)
pids=()
# A failed check leaves no stand-in waiting behind it.
finish() {
    local pid
    touch "$dir/go"
    for pid in "${pids[@]}"; do
        wait "$pid" || true
    done
    rm -rf "$dir"
}
trap finish EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to ten seconds for a command to succeed.
wait_for() {
    local deadline=$((SECONDS + 10))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "gave up waiting for: $*"
        sleep 0.1
    done
}

# The stand-in for Qt's build: notes its run in built, and an overlap with
# another build in overlap; waits for go (the test's signal to finish), then
# fails, or fills the cache folder and marks it complete, last.
stand_in() {
    local run=$1 outcome=$2 prefix=$3
    echo "$run" >>"$dir/built"
    echo "stand-in: $run builds" >&2
    mkdir "$dir/busy" 2>/dev/null || echo "$run" >>"$dir/overlap"
    wait_for test -e "$dir/go"
    rmdir "$dir/busy" 2>/dev/null || true
    if [ "$outcome" != builds ]; then
        echo "stand-in: $run's build failed" >&2
        exit 1
    fi
    mkdir -p "$prefix"
    echo "built by $run" >"$prefix/bin.dll"
    touch "$prefix/.complete"
}

# A run as scripts/build-windows-qt makes it, in the background: RUN's output
# goes to RUN.out and RUN.err, its status to RUN.status.
start() {
    local run=$1 outcome=$2 wait=$3 prefix=$4
    (
        set +e
        (
            set -e
            if ! cache_ready "$prefix" "$wait" "the stand-in's cache"; then
                stand_in "$run" "$outcome" "$prefix"
            fi
            echo "$prefix"
        ) >"$dir/$run.out" 2>"$dir/$run.err"
        echo $? >"$dir/$run.status"
    ) &
    pids+=($!)
}

# Prints what a run said and checks its status.
ended() {
    local run=$1 expected=$2
    wait_for test -s "$dir/$run.status"
    sed "s/^/  $run: /" "$dir/$run.err" "$dir/$run.out"
    [ "$(cat "$dir/$run.status")" = "$expected" ] \
        || fail "$run ended with status $(cat "$dir/$run.status"), not $expected"
}

waits() { grep -qs "waiting for it" "$dir/$1.err"; }
either_waits() { waits a || waits b; }
said_once() {
    local count
    count=$(grep -c "$2" "$dir/$1.err" || true)
    [ "$count" = 1 ] || fail "$1 said '$2' $count times, not once"
}

# A new case: a new cache folder, no build yet.
new_case() {
    echo "$1"
    rm -f "$dir/go" "$dir/built" "$dir/overlap" "$dir"/*.out "$dir"/*.err "$dir"/*.status
    prefix=$dir/cache/$2
}

new_case "Two runs started together:" together
start a builds 30 "$prefix"
start b builds 30 "$prefix"
wait_for either_waits
touch "$dir/go"
ended a 0
ended b 0
[ "$(cat "$dir/built")" = a ] || [ "$(cat "$dir/built")" = b ] \
    || fail "the stand-in ran $(wc -l <"$dir/built") times, not once"
builder=$(cat "$dir/built")
waiter=a
[ "$builder" = b ] || waiter=b
said_once "$waiter" "waiting for it"
! waits "$builder" || fail "$builder, which built, said it was waiting"
for run in a b; do
    [ "$(tail -n 1 "$dir/$run.out")" = "$prefix" ] || fail "$run did not end on its cache folder"
done
[ -f "$prefix/.complete" ] || fail "the cache is not complete"

new_case "A first run that fails, then the one that waited for it:" failed
start a fails 30 "$prefix"
wait_for test -s "$dir/built"
start b builds 30 "$prefix"
wait_for waits b
touch "$dir/go"
ended a 1
ended b 0
[ "$(paste -sd ' ' "$dir/built")" = "a b" ] \
    || fail "the stand-in's runs were '$(paste -sd ' ' "$dir/built")', not 'a b'"
said_once b "waiting for it"
[ "$(cat "$prefix/bin.dll")" = "built by b" ] || fail "the cache is not b's build"
[ -f "$prefix/.complete" ] || fail "the cache is not complete"

new_case "A run that waits past its bound for a stuck build:" stuck
start a builds 30 "$prefix"
wait_for test -s "$dir/built"
start b builds 1 "$prefix"
# a is held until go: b ends while a still holds the lock, or not at all.
ended b 1
said_once b "waiting for it"
said_once b "gave up after 1 s"
[ "$(cat "$dir/built")" = a ] || fail "b built while a held the lock"
[ ! -e "$prefix/.complete" ] || fail "the cache was completed while a was stuck"
touch "$dir/go"
ended a 0

[ ! -e "$dir/overlap" ] || fail "two builds ran at once: $(paste -sd ' ' "$dir/overlap")"
echo "cache lock checked"
