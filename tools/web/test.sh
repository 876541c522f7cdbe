#!/usr/bin/env bash
# The web build's tests, after tools/web/build.sh and a desktop build (build/ci, as tools/test.sh
# leaves it):
#   - the same game: each planned playthrough in tests/replays/ replayed by the WebAssembly replay
#     tool in node gives the desktop replay tool's trace, byte for byte;
#   - the browser: tools/web/browser-test.mjs in Debian's headless Chromium plays the page.
# The last line counts what passed and failed.
#   tools/web/test.sh [DESKTOP_BUILD_DIR]     default build/ci
set -euo pipefail
cd "$(dirname "$0")/../.."

desktop="${1:-build/ci}/tools/replay/velkaronde-replay"
web=build/web/tools/replay/velkaronde-replay.js
for tool in "$desktop" "$web"; do
  if [ ! -f "$tool" ]; then
    echo "web test: no $tool (build the desktop with tools/test.sh and the web with tools/web/build.sh)" >&2
    exit 1
  fi
done

passed=0
failed=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for script in $(grep -l "^# [0-9]* frames in all\.$" tests/replays/*.txt); do
  name=$(basename "$script" .txt)
  # The script's own length (its header says it) and ten seconds more: the run back to the title.
  frames=$(($(sed -n 's/^# \([0-9]*\) frames in all\.$/\1/p' "$script") + 600))
  start=$SECONDS
  "$desktop" --input "$script" --frames "$frames" --seed 1 --trace "$scratch/desktop.trace" --trace-draws
  node "$web" --input "$script" --frames "$frames" --seed 1 --trace "$scratch/web.trace" --trace-draws
  frames=$(wc -l <"$scratch/desktop.trace")
  if [ "$frames" -gt 0 ] && cmp -s "$scratch/desktop.trace" "$scratch/web.trace"; then
    echo "ok   $name: the web build's trace is the desktop's ($frames frames, $((SECONDS - start)) s)"
    passed=$((passed + 1))
  else
    echo "FAIL $name: the web build's trace differs from the desktop's ($frames frames)"
    cmp "$scratch/desktop.trace" "$scratch/web.trace" | head -1 || true
    failed=$((failed + 1))
  fi
done
# The browser test, with the one npm package package-lock.json pins (no browser download: it
# drives Debian's /usr/bin/chromium). VELK_WEB_SCREENSHOT=PATH.png keeps its picture of the page.
(cd tools/web && npm ci --no-audit --no-fund --silent)
start=$SECONDS
browser_status=0
node tools/web/browser-test.mjs build/web/site ${VELK_WEB_SCREENSHOT:+"$VELK_WEB_SCREENSHOT"} |
  tee "$scratch/browser.log" || browser_status=$?
counts=$(sed -n 's/^browser: \([0-9]*\) passed, \([0-9]*\) failed\(, \([0-9]*\) skipped\)\{0,1\}$/\1 \2 \4/p' \
  "$scratch/browser.log")
skipped=0
if [ -z "$counts" ]; then
  echo "FAIL the browser test stopped before its end (exit $browser_status)"
  failed=$((failed + 1))
else
  read -r browser_passed browser_failed browser_skipped <<<"$counts"
  passed=$((passed + browser_passed))
  failed=$((failed + browser_failed))
  skipped=${browser_skipped:-0}
fi
echo "(the browser test took $((SECONDS - start)) s)"
echo "web: $passed passed, $failed failed$([ "$skipped" -gt 0 ] && echo ", $skipped skipped")"
[ "$failed" -eq 0 ]
