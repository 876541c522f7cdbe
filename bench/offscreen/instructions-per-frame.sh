#!/usr/bin/env bash
# Instructions per frame of play on the offscreen host, counted by callgrind.
#
# Usage (from the folder that holds file/):
#   bench/offscreen/instructions-per-frame.sh PATH/TO/velkaronde-replay [--trace-draws]
#
# Replays tests/replays/full_playthrough.txt (seed 1) twice under callgrind, to frame FIRST and to
# frame LAST (1000 and 3000 unless set in the environment), and divides the difference in
# instructions by the frames between: start-up, loading and the frames before FIRST cancel out.
# With --trace-draws the replay also writes the trace with every draw (to /dev/null), which is
# what the playthrough tests and the planner pay for. Takes a few minutes; not run by ctest.
set -eu
replay=${1:?usage: instructions-per-frame.sh PATH/TO/velkaronde-replay [--trace-draws]}
shift
trace=()
if [ "${1:-}" = "--trace-draws" ]; then
  trace=(--trace /dev/null --trace-draws)
fi
first=${FIRST:-1000}
last=${LAST:-3000}
script=${SCRIPT:-tests/replays/full_playthrough.txt}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() { # frames -> instructions
  valgrind --tool=callgrind --callgrind-out-file="$work/out.$1" \
    "$replay" --input "$script" --seed 1 --frames "$1" "${trace[@]}" >/dev/null 2>"$work/log.$1" ||
    { cat "$work/log.$1" >&2; exit 1; }
  sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$work/out.$1"
}

before=$(count "$first")
after=$(count "$last")
frames=$((last - first))
echo "frames $first to $last of $(basename "$script")${trace[*]:+ with --trace-draws}:" \
     "$((after - before)) instructions, $(((after - before) / frames)) per frame"
