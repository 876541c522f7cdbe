#!/usr/bin/env bash
# Packs a data folder into the zip archive that stands in for it, entries relative to the folder:
#   tools/pack-data.sh                      file/       -> file.dat
#   tools/pack-data.sh file/graph           file/graph/ -> file/graph.dat
#   tools/pack-data.sh FOLDER ARCHIVE       FOLDER/     -> ARCHIVE
# An existing archive is replaced, not updated. Needs `zip`.
set -euo pipefail

folder="${1:-file}"
folder="${folder%/}"
archive="${2:-$folder.dat}"

if [ ! -d "$folder" ]; then
  echo "pack-data: no folder $folder" >&2
  exit 2
fi
if ! command -v zip >/dev/null; then
  echo "pack-data: zip is not installed (tools/install-deps.sh installs it)" >&2
  exit 2
fi

archive_dir="$(cd "$(dirname "$archive")" && pwd)"
archive_abs="$archive_dir/$(basename "$archive")"
tmp="$archive_abs.tmp.$$"
trap 'rm -f "$tmp"' EXIT

# -X leaves out extra file attributes (owner ids, extended times) that the game never reads.
(cd "$folder" && zip -q -r -X "$tmp" .)
mv "$tmp" "$archive_abs"
trap - EXIT
echo "packed $folder/ into $archive ($(wc -c <"$archive_abs") bytes)"
