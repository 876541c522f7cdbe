#!/usr/bin/env bash
# clang-tidy with the committed .clang-tidy (bug-prone and performance checks) over every C++ file
# the build compiles: the game, the platform, the tools, the tests and the benchmarks. Prints each
# finding and fails when there is one; a finding is fixed, or marked NOLINT(check) with a reason.
#   tools/tidy.sh [BUILD_DIR]     default build/ci, configured (its compile_commands.json is read)
# About four minutes of processor time: two minutes on two free cores.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/ci}
database="$build/compile_commands.json"
if ! command -v clang-tidy >/dev/null; then
  echo "tidy: clang-tidy is missing: tools/install-deps.sh installs it" >&2
  exit 1
fi
if [ ! -f "$database" ]; then
  echo "tidy: no $database: configure the build first (cmake --preset ci)" >&2
  exit 1
fi

# The tree's own files; sources the build generates (the layer tests' includes that must fail to
# compile) are left out.
root=$(pwd)
built=$(cd "$build" && pwd)
mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database" |
  grep "^$root/" | grep -v "^$built/" | sort -u)
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy: $database lists no files" >&2
  exit 1
fi

start=$SECONDS
status=0
# Two at a time, as the build; clang's count of the warnings it hid in system headers is noise.
printf '%s\n' "${files[@]}" |
  xargs -n 4 -P 2 clang-tidy -p "$build" --quiet 2> >(grep -v ' warnings\{0,1\} generated\.$' >&2) ||
  status=$?
echo "tidy: ${#files[@]} files in $((SECONDS - start)) s: $([ $status -eq 0 ] && echo clean || echo FINDINGS)"
exit $status
