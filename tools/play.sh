#!/usr/bin/env bash
# Installs what the game needs and is missing, builds the game alone and starts it. Arguments go
# to the game (tools/play.sh --help). One line per step; the build's own messages go to
# build/game/play-build.log and are shown when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh game
echo "play: configuring the build (build/game)"
cmake --preset game >/dev/null
log=build/game/play-build.log
echo "play: building the game (about half a minute the first time)"
if ! cmake --build --preset game --target velkaronde >"$log" 2>&1; then
  echo "play: the build failed; its messages are in $log:" >&2
  # The errors with the two lines after each (the source line and its marker), else the last lines.
  if ! grep -E -A2 'error|Error|undefined reference' "$log" | head -n 40 >&2; then
    tail -n 20 "$log" >&2
  fi
  exit 1
fi
echo "play: starting build/game/app/velkaronde"
exec build/game/app/velkaronde "$@"
