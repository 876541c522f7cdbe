#!/usr/bin/env bash
# tools/play.sh on a fresh machine: apt and the build print hundreds of lines, of which the player
# sees one line per step, and, when a step fails, the error. Runs copies of tools/play.sh and
# tools/install-deps.sh in a scratch tree, with apt-get, dpkg-query, id and cmake stood in for by
# stubs that print as much as the real ones:
#   check-play-output.sh SOURCE_DIR
# The stubs' bodies are single-quoted: they expand when the stubs run.
# shellcheck disable=SC2016
set -euo pipefail
source=$(realpath "$1")
work=$(mktemp -d /tmp/velk-play-output-XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

mkdir -p "$work/tree/tools" "$work/stubs"
cp "$source/tools/play.sh" "$source/tools/install-deps.sh" "$work/tree/tools/"
stub() { printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/stubs/$1" && chmod +x "$work/stubs/$1"; }
stub dpkg-query 'exit 1 # nothing installed'
stub id '[ "${1:-}" = -u ] && echo 0'
stub apt-get '
case "$*" in
  *update*) for i in $(seq 30); do echo "Get:$i http://deb.debian.org/debian bookworm InRelease"; done ;;
  *install*)
    for i in $(seq 600); do echo "Unpacking libnoise$i (1.0-1) ..."; done
    if [ -n "${STUB_APT_FAILS:-}" ]; then
      echo "E: Unable to locate package libsdl2-dev" >&2
      exit 100
    fi ;;
esac'
stub cmake '
case "$1" in
  --preset) mkdir -p build/game/app; echo "-- Configuring done" ;;
  --build)
    for i in $(seq 100); do echo "[ $i%] Building CXX object noise$i.cpp.o"; done
    if [ -n "${STUB_BUILD_FAILS:-}" ]; then
      echo "app/main.cpp:7:3: error: '"'"'frobnicate'"'"' was not declared in this scope" >&2
      exit 2
    fi
    printf "#!/bin/sh\necho \"the game starts: \$*\"\n" >build/game/app/velkaronde
    chmod +x build/game/app/velkaronde ;;
esac'

# play [ENV=VALUE...]: runs play.sh --windowed; its output in $out, its status in $code.
play() {
  code=0
  out=$(cd "$work" && env TMPDIR="$work" PATH="$work/stubs:$PATH" "$@" tree/tools/play.sh --windowed 2>&1) ||
    code=$?
  echo "---- $* play.sh --windowed: exit $code, $(wc -l <<<"$out") lines"
  echo "$out"
}
noise='Unpacking libnoise|Get:[0-9]|Building CXX object noise|Configuring done'

# Everything goes well: a line per step, then the game.
play
[ "$code" -eq 0 ] || fail "play.sh failed"
[ "$(tail -n 1 <<<"$out")" = "the game starts: --windowed" ] || fail "the game did not start last"
grep -qE "$noise" <<<"$out" && fail "apt's or the build's own lines are shown"
[ "$(wc -l <<<"$out")" -le 8 ] || fail "more than 8 lines before the game"
ls "$work"/velk-install-deps-*.log >/dev/null 2>&1 && fail "the log of a good install is left behind"

# apt fails: its error shows, and the game neither builds nor starts.
rm -rf "$work/tree/build"
play STUB_APT_FAILS=1
[ "$code" -ne 0 ] || fail "play.sh went on after apt failed"
grep -qF "E: Unable to locate package libsdl2-dev" <<<"$out" || fail "apt's error is not shown"
grep -q "the game starts" <<<"$out" && fail "the game started after apt failed"
grep -qE "$noise" <<<"$out" && fail "apt's own lines are shown with its error"
ls "$work"/velk-install-deps-*.log >/dev/null 2>&1 || fail "apt's log of the failed install is not kept"

# The build fails: the compiler's error shows.
play STUB_BUILD_FAILS=1
[ "$code" -ne 0 ] || fail "play.sh went on after the build failed"
grep -qF "app/main.cpp:7:3: error: 'frobnicate' was not declared" <<<"$out" ||
  fail "the compiler's error is not shown"
grep -q "the game starts" <<<"$out" && fail "the game started after the build failed"
grep -qE "$noise" <<<"$out" && fail "the build's progress lines are shown with its error"

exit $status
