#!/usr/bin/env bash
# Makes every picture, tune and the font of the data folder (see README.md).
# Debian's own interpreter: it has python3-pil, python3-fonttools and python3-numpy.
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/build_all.py" "$@"
