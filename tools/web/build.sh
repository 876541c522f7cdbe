#!/usr/bin/env bash
# Builds Velkaronde for the browser: build/web/site/ then holds velkaronde.html, .js, .wasm and
# .data, a folder any static web server serves (python3 -m http.server -d build/web/site). Also
# builds the replay tool for node (build/web/tools/replay/), which tools/web/test.sh runs.
#
# Installs what it needs (tools/install-deps.sh web), builds SDL2 and its companions for
# WebAssembly once into a cache folder outside the tree (tools/web/build-libs.sh), then the game.
set -euo pipefail
cd "$(dirname "$0")/../.."

tools/install-deps.sh web
export NODE_PATH=/usr/share/nodejs # Debian's emscripten finds its node modules there
VELK_WEB_LIBS=$(tools/web/build-libs.sh)
export VELK_WEB_LIBS
cmake --preset web >/dev/null
cmake --build --preset web
echo "the page: build/web/site/velkaronde.html"
