#!/usr/bin/env bash
# Installs what the game needs and is missing, builds the game alone and starts it. Arguments go
# to the game (tools/play.sh --help).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh game
cmake --preset game >/dev/null
cmake --build --preset game --target velkaronde
exec build/game/app/velkaronde "$@"
