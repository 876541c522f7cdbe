#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test; the release run
# then runs clang-tidy over the tree (tools/tidy.sh).
#   tools/test.sh          release build
#   tools/test.sh --asan   address + undefined-behaviour sanitizers
set -euo pipefail
cd "$(dirname "$0")/.."

preset=ci
if [ "${1:-}" = "--asan" ]; then
  preset=ci-asan
fi

tools/install-deps.sh all
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j2
if [ "$preset" = ci ]; then
  tools/tidy.sh "build/$preset"
fi
