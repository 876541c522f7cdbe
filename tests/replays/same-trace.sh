#!/bin/sh
# Plays a planned run twice, plainly and with the extra options given, and passes when the two
# traces (draws included) are the same byte for byte and as long as the run.
#   same-trace.sh REPLAY RUN FRAMES OPTION...
set -eu
replay=$1
run=$2
frames=$3
shift 3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$replay" --input "$run" --frames "$frames" --seed 1 --trace "$dir/plain" --trace-draws
"$replay" --input "$run" --frames "$frames" --seed 1 --trace "$dir/other" --trace-draws "$@"
lines=$(wc -l < "$dir/plain")
if [ "$lines" -ne "$frames" ]; then
  echo "the plain run of $run wrote $lines lines, not $frames" >&2
  exit 1
fi
if ! cmp "$dir/plain" "$dir/other"; then
  echo "the trace of $run with $* differs from the plain one" >&2
  exit 1
fi
echo "same trace with $*: $(cksum < "$dir/plain")"
