#!/usr/bin/env bash
# Installs, when missing, the Debian 12 packages the project needs. This is the project's one
# dependency list, in three groups:
#   tools/install-deps.sh game   what building and running the game needs (tools/play.sh)
#   tools/install-deps.sh all    that, and the tests, benchmarks, asset pipeline and packaging
#                                (tools/test.sh; the default)
#   tools/install-deps.sh web    the build for the browser and its tests (tools/web/build.sh):
#                                the WebAssembly compiler, what fetches and unpacks the SDL
#                                sources, node and npm, and the browser the test drives
set -euo pipefail

GAME=(
  # build
  build-essential cmake pkg-config
  # the game's libraries
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libphysfs-dev libfreetype-dev
  libx11-dev
  # the player's settings and records
  libtomlplusplus-dev
  # its command line
  libcli11-dev
  # the replay tool's verdicts (JSON)
  nlohmann-json3-dev
)
REST=(
  clang-format clang-tidy
  # the fuzz targets and the clang sanitizer build (libFuzzer comes with clang's runtime libraries)
  clang libclang-rt-14-dev
  # tests and benchmarks
  googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool zip unzip
  # the latency bench presses keys through the X server's test extension
  libxtst-dev
  # the X core fonts, without which Xvfb shows no message box (the fatal box's signal test)
  xfonts-base
  # the asset pipeline (Debian's own python3 and modules)
  python3 python3-pil python3-fonttools python3-numpy vorbis-tools
  # the manual page, the Debian package and its checks
  scdoc dpkg-dev lintian appstream desktop-file-utils
  # hardening-check, on the programs in the package
  devscripts
)

WEB=(
  emscripten nodejs
  # apt-get source and the SDL source tarballs
  dpkg-dev xz-utils
  # header-only libraries the game's folders include
  libtomlplusplus-dev libcli11-dev nlohmann-json3-dev
  # the browser test (tools/web/browser-test.mjs drives it with playwright-core from npm)
  chromium fonts-dejavu-core
)

case "${1:-all}" in
  game) PACKAGES=("${GAME[@]}") ;;
  all) PACKAGES=("${GAME[@]}" "${REST[@]}") ;;
  web)
    PACKAGES=("${WEB[@]}")
    # Debian's npm, unless a node that comes with its own npm is installed already.
    if ! command -v npm >/dev/null; then
      PACKAGES+=(npm)
    fi
    ;;
  *)
    echo "usage: tools/install-deps.sh [game|all|web]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  SUDO=(sudo)
fi

# apt and dpkg print hundreds of lines (each package fetched, unpacked and set up): they go to a
# log, and each step shows one line; a step that fails shows the end of the log and keeps it.
log=$(mktemp --tmpdir velk-install-deps-XXXXXX.log)
step() { # step WHAT COMMAND...
  local what=$1
  shift
  echo "install-deps: $what"
  if ! "$@" >>"$log" 2>&1; then
    echo "install-deps: that step failed; apt's log is $log:" >&2
    # Its errors and warnings, else its last lines.
    if ! grep -E '^(E|W|Err):|^dpkg: |^sudo: ' "$log" | tail -n 20 | sed 's/^/  /' >&2; then
      tail -n 20 "$log" | sed 's/^/  /' >&2
    fi
    exit 1
  fi
}
step "updating the package lists" "${SUDO[@]}" apt-get update -q
step "installing ${#missing[@]} packages: ${missing[*]}" "${SUDO[@]}" \
  env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
rm -f "$log"
echo "install-deps: done"
