#!/bin/sh
# Plays a planned run plainly into TRACE (draws included), and passes when the trace is as long as
# the run.
#   plain-trace.sh REPLAY RUN FRAMES TRACE
set -eu
replay=$1
run=$2
frames=$3
trace=$4
mkdir -p "$(dirname "$trace")"
rm -f "$trace"
"$replay" --input "$run" --frames "$frames" --seed 1 --trace "$trace.part" --trace-draws
lines=$(wc -l < "$trace.part")
if [ "$lines" -ne "$frames" ]; then
  echo "the plain run of $run wrote $lines lines, not $frames" >&2
  exit 1
fi
mv "$trace.part" "$trace"
echo "plain trace of $run: $(cksum < "$trace")"
