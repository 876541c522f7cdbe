#!/bin/sh
# Plays a planned run with the options given, and passes when its trace (draws included) is the
# plain one written before (plain-trace.sh) byte for byte.
#   same-trace.sh REPLAY RUN FRAMES PLAIN_TRACE OPTION...
set -eu
replay=$1
run=$2
frames=$3
plain=$4
shift 4
if [ ! -f "$plain" ]; then
  echo "no plain trace $plain: its replay_plain test failed or did not run" >&2
  exit 1
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$replay" --input "$run" --frames "$frames" --seed 1 --trace "$dir/other" --trace-draws "$@"
if ! cmp "$plain" "$dir/other"; then
  echo "the trace of $run with $* differs from the plain one" >&2
  exit 1
fi
echo "same trace with $*: $(cksum < "$dir/other")"
