#!/usr/bin/env bash
# Runs a program that commits a fault and checks the sanitizer's report and the exit status:
#   expect-exit.sh STATUS REPORT PROGRAM ARGS...
# STATUS is the exit status expected, REPORT a fixed string the report must hold. The codes come
# from the test preset's environment (ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS), as for every
# other test: run it with `ctest --preset ci-asan` or `asan`.
set -uo pipefail
expected=$1
report=$2
shift 2

for variable in ASAN_OPTIONS UBSAN_OPTIONS; do
  if [[ ":${!variable:-}:" != *":exitcode="* ]]; then
    echo "$variable sets no exitcode: run this test with ctest --preset ci-asan (or asan)"
    exit 1
  fi
done

output=$("$@" 2>&1)
status=$?
echo "$output"
echo "exit status $status (expected $expected)"
if ! grep -qF -- "$report" <<<"$output"; then
  echo "FAIL: the report does not say \"$report\""
  exit 1
fi
[ "$status" -eq "$expected" ] || { echo "FAIL: exit status $status, not $expected"; exit 1; }
