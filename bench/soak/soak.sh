#!/usr/bin/env bash
# A soak of the game's frame loop: the replay tool on random input and on the planned route with
# small changes, for FRAMES frames each, reporting frames per second and peak memory. Not in CI.
#   bench/soak/soak.sh [FRAMES] [REPLAY]    default 100000 frames, build/ci's velkaronde-replay
# Run from the top of the tree (the shipped data in file/). Under the sanitizers:
#   bench/soak/soak.sh 100000 build/ci-asan/tools/replay/velkaronde-replay
set -euo pipefail
cd "$(dirname "$0")/../.."
frames=${1:-100000}
replay=${2:-build/ci/tools/replay/velkaronde-replay}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for kind in random route; do
  python3 bench/soak/make_input.py "$kind" "$frames" 7 tests/replays/full_playthrough.txt \
    > "$work/$kind.txt"
  # GNU time: wall seconds and the peak resident set in KB.
  if ! /usr/bin/time -f "%e %M" -o "$work/time" \
      "$replay" --input "$work/$kind.txt" --frames "$frames" --seed 7 --trace /dev/null \
      2> "$work/err"; then
    echo "$kind: the replay tool failed:"; tail -20 "$work/err"; exit 1
  fi
  read -r seconds peak < "$work/time"
  awk -v k="$kind" -v f="$frames" -v s="$seconds" -v m="$peak" \
    'BEGIN { printf "%-6s %9d frames  %7.1f s  %8.0f frames/s  peak %6.1f MB\n", k, f, s, f / s, m / 1024 }'
done
