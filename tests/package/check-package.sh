#!/usr/bin/env bash
# Builds the Debian package from a configured build tree, checks it as a packager would, installs it
# into a scratch root and runs the installed programs from another working directory, then removes
# it again:
#   check-package.sh BUILD_DIR SOURCE_DIR
# Needs root (dpkg installs files owned by root); exit 77 (skipped) without.
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing a package into a scratch root needs root"
  exit 77
fi
for tool in cpack lintian desktop-file-validate appstreamcli dpkg-shlibdeps scdoc hardening-check; do
  command -v "$tool" >/dev/null || { echo "missing $tool (tools/install-deps.sh all installs it)"; exit 1; }
done

work=$(mktemp -d /tmp/velk-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# ---- the package ----
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
version=$(sed -n 's/^#define VELK_VERSION "\(.*\)"$/\1/p' "$build/generated/app/Version.h")
deb="$work/out/velkaronde_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# lintian: no error and no warning (informational tags are listed in the log only).
lintian --display-info "$deb" >"$work/lintian.log" 2>/dev/null || true
sed 's/^/  lintian: /' "$work/lintian.log"
if grep -qE '^[EW]: ' "$work/lintian.log"; then
  fail "lintian reports errors or warnings"
fi

# ---- install into a scratch root ----
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# Dependencies are the machine's, not the scratch root's.
dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log"; fail "dpkg -i"; }

# Debian's hardening on every program (stack protector, fortified libc calls, read-only relocations
# bound at start-up, PIE): no 'no'. Debian 12's check for control-flow protection finds none in
# any program (/usr/bin/ls included), so it is left out.
programs=(velkaronde velkaronde-replay velkaronde-check velkaronde-atlas)
hardening_status=0
hardening-check --nocfprotection "${programs[@]/#/$root/usr/games/}" >"$work/hardening.log" 2>&1 ||
  hardening_status=$?
sed "s|^|  hardening-check: |; s|$root||" "$work/hardening.log"
if [ "$hardening_status" -ne 0 ] || grep -v '(ignored)$' "$work/hardening.log" | grep -q ': no'; then
  fail "hardening-check reports a missing protection"
fi

desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml \
  >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "appstreamcli validate"; }
sed 's/^/  appstream: /' "$work/appstream.log"
grep -qE '^[EW]: ' "$work/appstream.log" && fail "appstreamcli reports errors or warnings"
for size in 16 32 48 64 128 256; do
  [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/velkaronde.png" ] || fail "no ${size} px icon"
done
zcat "$root/usr/share/man/man6/velkaronde.6.gz" | grep -q '^\.TH "velkaronde" "6"' ||
  fail "no manual page"

# ---- run it from elsewhere: no data in the working directory, none on XDG_DATA_DIRS ----
games="$root/usr/games"
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
cd "$elsewhere"
[ "$("$games/velkaronde" --version)" = "velkaronde $version" ] || fail "velkaronde --version"
export XDG_DATA_DIRS="$work/no-such-dir"
"$games/velkaronde-replay" --frames 300 || fail "installed velkaronde-replay --frames 300"
# The installed game on the installed data plays as the build tree's game on the source data.
"$games/velkaronde-replay" --frames 300 --trace "$work/installed.jsonl"
(cd "$source" && "$build/tools/replay/velkaronde-replay" --frames 300 --trace "$work/built.jsonl")
cmp "$work/installed.jsonl" "$work/built.jsonl" || fail "the installed game plays differently"
[ "$(wc -l <"$work/installed.jsonl")" -eq 300 ] || fail "not 300 frames"
"$games/velkaronde-check" >/dev/null || fail "velkaronde-check on the installed data"
# Without the installed data, the game says where it looked.
mv "$root/usr/share/velkaronde" "$work/moved"
if "$games/velkaronde-replay" --frames 1 2>"$work/missing.txt"; then fail "ran without data"; fi
grep -q "$root/usr/share/velkaronde (installed data)" "$work/missing.txt" || fail "missing data message"
mv "$work/moved" "$root/usr/share/velkaronde"
ls "$elsewhere" | grep -q . && fail "the programs wrote into the working directory"
cd "$work"

# ---- remove it cleanly ----
dpkg --root="$root" --force-script-chrootless --purge velkaronde >>"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log"; fail "dpkg --purge"; }
left=$(find "$root" -mindepth 1 -not -path "$root/var*" | head -5)
[ -z "$left" ] || fail "left after removal: $left"
echo "installed, ran and removed cleanly"
