#!/usr/bin/env bash
# Robustness runs of glimmer-host, each on a fresh writable folder with a fixed clock, time zone and seed.
# usage: run-robustness.sh GLIMMER_HOST jitter|monkey|monkey-repeat|cut-save [MONKEY_SECONDS]
#   jitter    the whole play-through with every frame's delta drawn from 1/120-1/20 s: its checks hold
#             (no golden comparison: the frames differ)
#   monkey    a monkey run of MONKEY_SECONDS (default 36000) at 1/60 s a frame; glimmer-host checks the
#             survey scene can leave, the live objects and memory; then a new start must load its save
#   monkey-repeat  two monkey runs of MONKEY_SECONDS (default 450) side by side with --verbose, each on a
#             fresh folder: their logs must match byte for byte but for the folder's path
#   cut-save  the play-through killed in the middle of a save at a frame drawn from the seed; a new
#             start on the same folder must resume from the last save written whole
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: run-robustness.sh GLIMMER_HOST jitter|monkey|monkey-repeat|cut-save [MONKEY_SECONDS]"
host=${1:?$usage}
run=${2:?$usage}
work=$(mktemp -d -t glimmer-robustness.XXXXXX)
trap 'rm -rf "$work"' EXIT
clock=(--clock 2023-05-01T03:00:00Z --tz Asia/Tokyo --seed 20230501)
fixed=("${clock[@]}" --writable "$work/writable" --backup-service "$work/service")
script=$here/playthrough.script

# Runs glimmer-host with the fixed options and the given ones; stdout to $work/$name.out. Its status is
# left in $status.
play() {
  local name=$1
  shift
  status=0
  "$host" "${fixed[@]}" "$@" >"$work/$name.out" 2>"$work/$name.err" || status=$?
}
fail() {
  echo "robustness ($run): $*" >&2
  for f in "$work"/*.err; do grep '^glimmer-host' "$f" >&2 || tail -n 40 "$f" >&2; done
  exit 1
}
# The boot count of a start that loads the saved game is above 1.
expect_loaded() {
  play resume --frames 120
  [ "$status" -eq 0 ] || fail "the start after the run ended with status $status"
  local boots
  boots=$(grep -o 'state boot count [0-9]*' "$work/resume.out" | tail -n 1 | grep -o '[0-9]*$' || true)
  [ "${boots:-0}" -gt 1 ] || fail "the start after the run did not load the saved game (boot count ${boots:-none})"
}

case "$run" in
  jitter)
    play jitter --script "$script" --dt-jitter 0.008333333,0.05
    [ "$status" -eq 0 ] || fail "the play-through's checks failed (status $status)"
    grep -q '^\[.*\] end$' "$work/jitter.out" || fail "the play-through did not reach its end"
    grep -h '^glimmer-host: ran' "$work/jitter.out"
    ;;
  monkey)
    # Under AddressSanitizer freed memory waits in a quarantine of up to 256 MB, which would read as growth.
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16
    play monkey --monkey 20230501 --seconds "${3:-36000}" --quiet
    [ "$status" -eq 0 ] || fail "the monkey run failed (status $status)"
    # The figures (live objects and resident memory, each hour and at the end) go to stderr.
    grep '^glimmer-host: monkey' "$work/monkey.err"
    expect_loaded
    ;;
  monkey-repeat)
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16
    pids=()
    for n in 1 2; do
      "$host" "${clock[@]}" --writable "$work/writable$n" --backup-service "$work/service$n" \
        --monkey 20230501 --seconds "${3:-450}" --verbose \
        >"$work/repeat$n.out" 2>"$work/repeat$n.err" &
      pids+=($!)
    done
    for n in 1 2; do
      status=0
      wait "${pids[$((n - 1))]}" || status=$?
      [ "$status" -eq 0 ] || fail "monkey run $n failed (status $status)"
    done
    for n in 1 2; do
      sed -e "s#$work/writable$n#WRITABLE#g" -e "s#$work/service$n#SERVICE#g" "$work/repeat$n.out" >"$work/repeat$n.log"
    done
    if ! diff -u "$work/repeat1.log" "$work/repeat2.log" >"$work/repeat.diff"; then
      head -n 80 "$work/repeat.diff" >&2
      fail "two runs on the same seed and options logged differently (first difference above)"
    fi
    echo "robustness (monkey-repeat): two runs of $(wc -l <"$work/repeat1.log") log lines each matched"
    ;;
  cut-save)
    # A frame drawn from the seed within the play-through's first 4,000 frames, past the first save.
    frame=$((100 + 20230501 % 3900))
    play cut --script "$script" --cut-save "$frame"
    [ "$status" -eq 3 ] || fail "the run was not ended in a save (status $status)"
    grep -h 'cut short' "$work/cut.out"
    cut=$(grep -o 'save [a-z]*\.bin count [0-9]* cut short' "$work/cut.out" | grep -o 'count [0-9]*' | grep -o '[0-9]*')
    good=$(grep -o '\] save [a-z]*\.bin count [0-9]*$' "$work/cut.out" | tail -n 1 | grep -o '[0-9]*$')
    [ "$good" -eq $((cut - 1)) ] || fail "the last save written whole has count $good, the cut one $cut"
    expect_loaded
    resumed=$(grep -o 'resumed from save count [0-9]*' "$work/resume.out" | grep -o '[0-9]*$' || true)
    [ "${resumed:-0}" -eq "$good" ] || fail "resumed from save count ${resumed:-none}, not from the last good save $good"
    echo "robustness (cut-save): resumed from save count $resumed after save $cut was cut short"
    ;;
  *)
    fail "unknown run '$run'"
    ;;
esac
