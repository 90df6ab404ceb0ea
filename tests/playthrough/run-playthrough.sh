#!/usr/bin/env bash
# Plays the reference play-through on the given glimmer-host with a fixed clock, time zone and seed, and
# compares its observation log line by line with playthrough.golden (the differences are shown when they
# differ). With PLAY=replay it plays the second run instead: the play-through first (its checks must
# hold), then replay.script on the game it saved, compared with replay.golden. With PLAY=restore the
# play-through first (it makes a backup to a loopback backup service kept in the work folder), then
# restore.script restores it on a fresh writable folder from the same service, compared with
# restore.golden. With --refresh (or
# GLIMMER_REFRESH_GOLDEN=1, as scripts/refresh-golden.sh runs it) it writes the golden log from this run
# instead, once the run's checks hold.
# The log is kept without this machine's folders: ASSETS, WRITABLE and SERVICE stand for them.
# usage: [PLAY=playthrough|replay|restore] run-playthrough.sh GLIMMER_HOST [--refresh]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=${1:?usage: run-playthrough.sh GLIMMER_HOST [--refresh]}
mode=${2:-compare}
if [ "${GLIMMER_REFRESH_GOLDEN:-}" = 1 ]; then mode=--refresh; fi
play=${PLAY:-playthrough}
case "$play" in
  playthrough | replay | restore) ;;
  *) echo "play-through: PLAY is playthrough, replay or restore, not '$play'" >&2; exit 2 ;;
esac
golden=$here/$play.golden
work=$(mktemp -d -t glimmer-playthrough.XXXXXX)
trap 'rm -rf "$work"' EXIT

# play SCRIPT CLOCK SEED [OPTION...]: runs one script (a path under this folder, or absolute) on the
# work folder's writable folder; sets status.
status=0
play() {
  local script=$1 clock=$2 seed=$3
  shift 3
  case "$script" in /*) ;; *) script=$here/$script ;; esac
  status=0
  "$host" --script "$script" --clock "$clock" --tz Asia/Tokyo --seed "$seed" \
    --writable "$work/writable" "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "play-through: glimmer-host ended $(basename "$script") with status $status:" >&2
    grep '^glimmer-host' "$work/stderr" >&2 || cat "$work/stderr" >&2
  fi
}

# Every run talks to one loopback backup service, kept in the work folder.
play playthrough.script 2023-05-01T03:00:00Z 20230501 --backup-service "$work/service"
if [ "$play" = restore ]; then
  if [ "$status" -ne 0 ]; then exit 1; fi
  # A new installation: a fresh writable folder, the same service.
  rm -rf "$work/writable"
  play restore.script 2023-05-01T06:00:00Z 20230502 --backup-service "$work/service"
fi
if [ "$play" = replay ]; then
  if [ "$status" -ne 0 ]; then exit 1; fi
  play replay.script 2023-05-02T04:00:00Z 20230508 --backup-service "$work/service"
fi
grep '^\[' "$work/stdout" |
  sed -E -e 's#^(\[ *[0-9]+ +[0-9.]+s\] config assets ).*#\1ASSETS#' \
    -e 's#^(\[ *[0-9]+ +[0-9.]+s\] config writable ).*#\1WRITABLE#' -e "s#$work/writable#WRITABLE#g" \
    -e "s#$work/service#SERVICE#g" >"$work/log" || true

if [ "$mode" = --refresh ]; then
  if [ "$status" -ne 0 ]; then
    echo "play-through: the golden log is left as it was" >&2
    exit 1
  fi
  cp "$work/log" "$golden"
  echo "play-through: wrote $golden ($(wc -l <"$golden") lines)"
  exit 0
fi

if ! diff -u --label "$play.golden" --label "this run" "$golden" "$work/log"; then
  echo "play-through: the log differs from the golden log; after an intended change run scripts/refresh-golden.sh" >&2
  exit 1
fi
exit "$status"
