#!/usr/bin/env bash
# Builds the libFuzzer targets in tests/fuzz (preset `fuzz`: clang with the address and
# undefined-behaviour sanitizers) and runs each from its seed corpus in tests/fuzz/corpus.
#   tools/fuzz.sh [SECONDS [TARGET...]]   default 30 seconds for each target
# New inputs go to a scratch folder; a finding is kept in build/fuzz/findings and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(stage_readers media scene state_bytes input_script replay_args trace_json player_files verify)
fi

tools/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# Absolute paths: the targets that read data files work in a scratch folder of their own.
findings=$PWD/build/fuzz/findings
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  log="$work/$target.log"
  if build/fuzz/tests/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=20 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
      "$work/$target" "$PWD/tests/fuzz/corpus/$target" > "$log" 2>&1; then
    status=ok
  else
    status=FINDING
    failed=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "fuzz_$target: $status, ${runs:-?} runs in ${seconds} s"
  if [ "$status" != ok ]; then
    grep -v '^velkaronde: warning' "$log" | tail -40
  fi
done
exit $failed
