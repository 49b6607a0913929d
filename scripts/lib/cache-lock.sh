# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# shellcheck shell=bash

# A cache folder that one run builds while the others wait: two clones' tests
# or two worktrees on one machine must not build into the same work folder at
# once. The folder is complete when it holds .complete, which it brings when
# it moves in, whole (build-cache.sh); PREFIX.lock, beside it, is held by the
# run that builds it.

# cache_ready PREFIX WAIT WHAT
#
# Returns 0 when PREFIX is complete: already, or once the run that held the
# lock has completed it. Returns 1 when this run is to build PREFIX: it then
# holds the lock until it exits, whether the build succeeds or fails, so a run
# that waited for a failed build builds it in turn. While another run holds
# the lock, says once that it waits for WHAT, and stops the script after WAIT
# seconds.
cache_ready()
{
  local prefix=$1 wait=$2 what=$3
  local lock=$prefix.lock me=${0##*/} bound fd
  [ -f "$prefix/.complete" ] && return 0
  mkdir -p "$(dirname "$prefix")" || exit 1
  exec {fd}>>"$lock" || exit 1
  if ! flock -n "$fd"; then
    bound="$wait s"
    [ "$wait" -lt 60 ] || bound="$((wait / 60)) min"
    echo "$me: another run is building $what; waiting for it, up to $bound (lock: $lock)" >&2
    if ! flock -w "$wait" "$fd"; then
      echo "$me: gave up after $bound: the other run building $what still holds $lock." >&2
      echo "  If it is stuck, stop it (lslocks names its process) and run this again." >&2
      exit 1
    fi
  fi
  if [ -f "$prefix/.complete" ]; then
    exec {fd}>&-
    return 0
  fi
  return 1
}
