# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# shellcheck shell=bash

# How a cache folder is filled, by the run that holds its lock
# (cache-lock.sh): from a seed, a tar of the folder made elsewhere, or by a
# build in a work folder beside it. Either way the folder appears whole, by a
# rename, and only once it has passed its record: PREFIX/.complete is never
# there beside files that fail it.
#
# The script that sources this defines:
#   cache_build WORK STAGE  builds in WORK, taking up what a stopped run left
#                           there, and leaves the folder to cache at STAGE;
#   cache_check DIR         returns 0 when DIR is the recorded build, 1 when it
#                           is not, naming the files that differ on stdout,
#                           and any other status (having said why) when it
#                           cannot tell;
#   cache_note              prints what .complete is to say of a build.

# cache_tidy PREFIX WORK
#
# Beside a complete PREFIX, removes what a run stopped right after moving it
# in left behind: its work folder, or the seed's emptied folder.
cache_tidy()
{
  rm -rf "$2" "$2".discarded.* "$1".seed.*
}

# cache_discard WORK
#
# Removes a work folder at once, by a rename, so that a run stopped while it
# is deleted leaves no half of it to take up.
cache_discard()
{
  mv -T "$1" "$1.discarded.$$"
  rm -rf "$1.discarded.$$"
}

# cache_fill PREFIX WORK [SEEDS]
#
# Fills PREFIX, whose lock this run holds, from its seed in SEEDS if one
# passes, else by a build in WORK; with no SEEDS, by a build.
cache_fill()
{
  # What a stopped run left: a seed half unpacked, a work folder half
  # deleted, a folder half moved in by an earlier version of the build.
  rm -rf "$1" "$1".seed.* "$2".discarded.*
  if [ -n "${3:-}" ] && cache_take_seed "$1" "$3"; then
    return 0
  fi
  cache_build_checked "$1" "$2"
}

# cache_take_seed PREFIX SEEDS
#
# Fills PREFIX from SEEDS/NAME.tar.xz, NAME being PREFIX's own name, when the
# tar matches its sum in SEEDS/SHA256SUMS and what it unpacks passes
# cache_check; says so. Otherwise says in one line why not and returns 1.
# Called as a condition, where set -e does not hold: each step is checked.
cache_take_seed()
{
  local prefix=$1 seeds=$2
  local me=${0##*/} name=${1##*/} started=${EPOCHREALTIME/[.,]/} took
  local tar=$seeds/${1##*/}.tar.xz expected actual unpacked differ status
  if [ ! -f "$tar" ]; then
    echo "$me: no seed $name.tar.xz in $seeds: building it" >&2
    return 1
  fi
  expected=$(awk -v file="$name.tar.xz" '$2 == file || $2 == "*" file { print $1 }' \
    "$seeds/SHA256SUMS" 2>/dev/null || true)
  if [ -z "$expected" ]; then
    echo "$me: the seed $tar has no sum in $seeds/SHA256SUMS: building it" >&2
    return 1
  fi
  actual=$(sha256sum <"$tar" | cut -d' ' -f1)
  if [ "$actual" != "$expected" ]; then
    echo "$me: the seed $tar does not match its sum in SHA256SUMS: building it" >&2
    return 1
  fi
  # Unpacked beside the cache, so that the folder moves in by a rename.
  unpacked=$(mktemp -d "$prefix.seed.XXXXXX") || exit 1
  if ! tar -xJf "$tar" -C "$unpacked" --no-same-owner \
    || [ "$(ls -A "$unpacked")" != "$name" ] || [ ! -f "$unpacked/$name/.complete" ]; then
    rm -rf "$unpacked"
    echo "$me: the seed $tar does not hold a cache folder $name: building it" >&2
    return 1
  fi
  status=0
  differ=$(cache_check "$unpacked/$name") || status=$?
  if [ "$status" != 0 ]; then
    rm -rf "$unpacked"
    [ "$status" = 1 ] || exit "$status"
    echo "$me: the seed $tar differs from the record (${differ//$'\n'/ }): building it" >&2
    return 1
  fi
  if ! mv -T "$unpacked/$name" "$prefix"; then
    rm -rf "$unpacked"
    echo "$me: the seed's folder could not be moved to $prefix: building it" >&2
    return 1
  fi
  rmdir "$unpacked"
  took=$(((${EPOCHREALTIME/[.,]/} - started) / 100000))
  echo "$me: took $name from the seed $tar, its sum and record checked, in $((took / 10)).$((took % 10)) s" >&2
}

# cache_build_checked PREFIX WORK
#
# Builds PREFIX in WORK, taking up a work folder that a stopped run left. A
# build taken up that fails its record is built once more from an empty work
# folder, and the run says so; a build from an empty folder that fails its
# record stops the script, naming the files, and leaves PREFIX absent.
cache_build_checked()
{
  local prefix=$1 work=$2
  local me=${0##*/} stage=$2/stage differ status
  if [ -d "$work" ]; then
    echo "$me: taking up the build that a stopped run left in $work" >&2
    cache_build "$work" "$stage"
    status=0
    differ=$(cache_check "$stage") || status=$?
    [ "$status" = 0 ] || [ "$status" = 1 ] || exit "$status"
    if [ "$status" = 1 ]; then
      echo "$me: the build taken up is not the recorded build (${differ//$'\n'/ }): building it again from an empty work folder" >&2
      cache_discard "$work"
    fi
  fi
  if [ ! -d "$work" ]; then
    mkdir -p "$work"
    cache_build "$work" "$stage"
    status=0
    differ=$(cache_check "$stage") || status=$?
    [ "$status" = 0 ] || [ "$status" = 1 ] || exit "$status"
    if [ "$status" = 1 ]; then
      cache_discard "$work"
      echo "$me: the build is not the recorded build; it was not cached." >&2
      echo "These files differ from the record (or are missing):" >&2
      printf '%s\n' "$differ" | sed 's/^/  /' >&2
      exit 1
    fi
  fi
  cache_note >"$stage/.complete"
  mv -T "$stage" "$prefix"
  rm -rf "$work"
}
