#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# How scripts/build-windows-qt fills its cache (scripts/lib/build-cache.sh),
# with a stand-in for Qt's build in a cache folder of the test's own: in each
# case, runs are stopped as CI stops them (SIGTERM to the process group) at
# given steps, then a last run must end with the recorded build, or fail
# leaving nothing marked complete; seeds are taken only when they pass.
# Usage: build-cache.sh SCRIPTS_LIB
set -euo pipefail
lib=$(cd "$1" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The run under test, as build-windows-qt makes it, with a stand-in build of
# steps fetch, configure, build and install, whose one DLL is "core". With
# STANDIN_DIFFERS=resumed a build taken up from a stopped run makes another
# DLL, as a resumed Qt build did; with always, every build does.
# STANDIN_KILL=STEP stops the run's whole process group at STEP; unpack
# (after a seed is unpacked), move (before the build moves in), moved
# (after) and discard (a work folder renamed, to be deleted) are steps of the
# cache's own.
cat >"$dir/run" <<'RUN'
#!/usr/bin/env bash
set -euo pipefail
lib=$1 cache=$2 seeds=$3 events=$4
source "$lib/cache-lock.sh"
source "$lib/build-cache.sh"
prefix=$cache/thing-1
stop_at() {
    if [ "${STANDIN_KILL:-}" = "$1" ]; then
        echo "stopped at $1" >>"$events"
        kill -TERM 0
    fi
}
mv() {
    [ "${*: -1}" != "$prefix" ] || stop_at move
    command mv "$@"
    [ "${*: -1}" != "$prefix" ] || stop_at moved
    [[ ${*: -1} != "$prefix.work.discarded."* ]] || stop_at discard
}
tar() {
    command tar "$@"
    stop_at unpack
}
cache_build() {
    local work=$1 stage=$2 dll=core
    echo build >>"$events"
    if [ ! -f "$work/.fetched" ]; then
        mkdir -p "$work/source"
        stop_at fetch
        touch "$work/.fetched"
    fi
    if [ ! -f "$work/build/.configured" ]; then
        rm -rf "$work/build"
        mkdir -p "$work/build"
        stop_at configure
        touch "$work/build/.configured"
    fi
    if [ "${STANDIN_DIFFERS:-}" = always ] \
        || { [ "${STANDIN_DIFFERS:-}" = resumed ] && [ -e "$work/build/started" ]; }; then
        dll="core, built again"
    fi
    touch "$work/build/started"
    stop_at build
    echo "$dll" >"$work/build/Core.dll"
    rm -rf "$work/install" "$stage"
    mkdir -p "$work/install/bin"
    cp "$work/build/Core.dll" "$work/install/bin/"
    stop_at install
    command mv "$work/install" "$stage"
}
cache_check() {
    cmp -s "$1/bin/Core.dll" "$cache/../record" || echo bin/Core.dll
    cmp -s "$1/bin/Core.dll" "$cache/../record"
}
cache_note() { echo "the stand-in's build"; }
if cache_ready "$prefix" 10 "the stand-in's cache"; then
    cache_tidy "$prefix" "$prefix.work"
else
    cache_fill "$prefix" "$prefix.work" "$seeds"
fi
echo "$prefix"
RUN
echo core >"$dir/record"

# A seed of thing-1 in seeds/: good (the recorded DLL), baddll (another DLL),
# badsum (SHA256SUMS holds another sum), nosum (it holds none), other (only a
# seed of another folder), or none (no seeds folder at all).
make_seed() {
    local kind=$1 dll=core name=thing-1
    rm -rf "$dir/seeds" "$dir/seed"
    [ "$kind" != none ] || return 0
    [ "$kind" != baddll ] || dll="core, made elsewhere"
    [ "$kind" != other ] || name=thing-0
    mkdir -p "$dir/seeds" "$dir/seed/$name/bin"
    echo "$dll" >"$dir/seed/$name/bin/Core.dll"
    echo "a seed" >"$dir/seed/$name/.complete"
    tar -cJf "$dir/seeds/$name.tar.xz" -C "$dir/seed" "$name"
    (cd "$dir/seeds" && sha256sum "$name.tar.xz") >"$dir/seeds/SHA256SUMS"
    case $kind in
    badsum) echo "$(echo "another tar" | sha256sum | cut -d' ' -f1)  $name.tar.xz" >"$dir/seeds/SHA256SUMS" ;;
    nosum) echo "$(printf '0%.0s' {1..64})  thing-2.tar.xz" >"$dir/seeds/SHA256SUMS" ;;
    esac
}

# One run in a process group of its own; its status in status, its output in
# out and err, what the stand-in did in events.
run() {
    local status=0
    : >"$dir/events"
    setsid -w bash "$dir/run" "$lib" "$dir/cache" "$dir/seeds" "$dir/events" \
        >"$dir/out" 2>"$dir/err" || status=$?
    echo "$status" >"$dir/status"
}

# case NAME KILL DIFFERS SEED STATUS BUILDS SAID
# Runs stopped at each step of KILL in turn (- for none), then a run that
# must end with STATUS, having built BUILDS times and said SAID (a line's
# text, once; - for nothing in particular). DIFFERS and SEED as above.
case_() {
    local name=$1 kill=$2 differs=$3 seed=$4 status=$5 builds=$6 said=$7 prefix step
    echo "$name"
    rm -rf "$dir/cache"
    make_seed "$seed"
    prefix=$dir/cache/thing-1
    for step in ${kill//,/ }; do
        [ "$step" != - ] || continue
        STANDIN_KILL=$step STANDIN_DIFFERS=$differs run
        grep -qx "stopped at $step" "$dir/events" || fail "$name: the run did not reach $step"
        [ "$(cat "$dir/status")" != 0 ] || fail "$name: the run stopped at $step ended with status 0"
        [ ! -e "$prefix/.complete" ] || [ "$step" = moved ] \
            || fail "$name: the run stopped at $step left the cache complete"
    done
    STANDIN_DIFFERS=$differs run
    sed "s/^/  /" "$dir/err"
    [ "$(cat "$dir/status")" = "$status" ] \
        || fail "$name: the run ended with status $(cat "$dir/status"), not $status"
    [ "$(grep -cx build "$dir/events" || true)" = "$builds" ] \
        || fail "$name: the run built $(grep -cx build "$dir/events" || true) times, not $builds"
    if [ "$said" != - ]; then
        [ "$(grep -cF -- "$said" "$dir/err" || true)" = 1 ] || fail "$name: the run did not say once: $said"
    fi
    if [ "$status" = 0 ]; then
        [ -f "$prefix/.complete" ] || fail "$name: the cache is not complete"
        [ "$(tail -n 1 "$dir/out")" = "$prefix" ] || fail "$name: the run did not end on its cache folder"
        ! compgen -G "$prefix.work*" >/dev/null || fail "$name: a work folder was left beside the complete cache"
    else
        [ ! -e "$prefix/.complete" ] || fail "$name: a failed run left the cache complete"
    fi
    if [ -e "$prefix/.complete" ]; then
        cmp -s "$prefix/bin/Core.dll" "$dir/record" || fail "$name: the cache is complete and not the recorded build"
    fi
    ! compgen -G "$prefix.seed.*" >/dev/null || fail "$name: a seed's unpacking was left beside the cache"
}

#     name                                      kill       differs  seed    status builds said
case_ "Stopped while fetching the source"       fetch      never    none    0      1      -
case_ "Stopped while configuring"               configure  never    none    0      1      -
case_ "Stopped while building"                  build      never    none    0      1      -
case_ "Stopped while installing"                install    never    none    0      1      -
case_ "Stopped before moving the build in"      move       never    none    0      1      -
case_ "Stopped after moving the build in"       moved      never    none    0      0      -
case_ "A build taken up that differs"           build      resumed  none    0      2      "not the recorded build (bin/Core.dll): building it again from an empty work folder"
case_ "Stopped discarding a build that differs" build,discard resumed none 0    1      -
case_ "Taken up and built again, both differ"   build      always   none    1      2      "building it again from an empty work folder"
case_ "A build from nothing that differs"       -          always   none    1      1      "the build is not the recorded build; it was not cached"
case_ "A seed that passes"                      -          never    good    0      0      "took thing-1 from the seed"
case_ "Stopped after unpacking a seed"          unpack     never    good    0      0      "took thing-1 from the seed"
case_ "A seed whose tar fails its sum"          -          never    badsum  0      1      "does not match its sum in SHA256SUMS: building it"
case_ "A seed with no sum"                      -          never    nosum   0      1      "has no sum in"
case_ "A seed whose DLLs differ"                -          never    baddll  0      1      "differs from the record (bin/Core.dll): building it"
case_ "Only a seed of another folder"           -          never    other   0      1      "no seed thing-1.tar.xz in"
case_ "No seeds at all"                         -          never    none    0      1      "no seed thing-1.tar.xz in"
case_ "Stopped after moving a seed in"          moved      never    good    0      0      -
echo "cache rules checked"
