#!/usr/bin/env bash
# Plays the reference play-through on the given glimmer-host with a fixed clock, time zone and seed, and
# compares its observation log line by line with playthrough.golden (the differences are shown when they
# differ). With PLAY=replay it plays the second run instead: the play-through first (its checks must
# hold), then replay.script on the game it saved, compared with replay.golden. With --refresh (or
# GLIMMER_REFRESH_GOLDEN=1, as scripts/refresh-golden.sh runs it) it writes the golden log from this run
# instead, once the run's checks hold.
# The log is kept without this machine's folders: ASSETS and WRITABLE stand for them.
# usage: [PLAY=playthrough|replay] run-playthrough.sh GLIMMER_HOST [--refresh]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=${1:?usage: run-playthrough.sh GLIMMER_HOST [--refresh]}
mode=${2:-compare}
if [ "${GLIMMER_REFRESH_GOLDEN:-}" = 1 ]; then mode=--refresh; fi
play=${PLAY:-playthrough}
case "$play" in
  playthrough | replay) ;;
  *) echo "play-through: PLAY is playthrough or replay, not '$play'" >&2; exit 2 ;;
esac
golden=$here/$play.golden
work=$(mktemp -d -t glimmer-playthrough.XXXXXX)
trap 'rm -rf "$work"' EXIT

# play SCRIPT CLOCK SEED: runs one script on the work folder's writable folder; sets status.
status=0
play() {
  status=0
  "$host" --script "$here/$1" --clock "$2" --tz Asia/Tokyo --seed "$3" \
    --writable "$work/writable" >"$work/stdout" 2>"$work/stderr" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "play-through: glimmer-host ended $1 with status $status:" >&2
    grep '^glimmer-host' "$work/stderr" >&2 || cat "$work/stderr" >&2
  fi
}

play playthrough.script 2023-05-01T03:00:00Z 20230501
if [ "$play" = replay ]; then
  if [ "$status" -ne 0 ]; then exit 1; fi
  play replay.script 2023-05-02T04:00:00Z 20230508
fi
grep '^\[' "$work/stdout" |
  sed -E -e 's#^(\[ *[0-9]+ +[0-9.]+s\] config assets ).*#\1ASSETS#' \
    -e 's#^(\[ *[0-9]+ +[0-9.]+s\] config writable ).*#\1WRITABLE#' -e "s#$work/writable#WRITABLE#g" >"$work/log" || true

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
