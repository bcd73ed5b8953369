#!/usr/bin/env bash
# Regenerates the pictures, the icon and the DotMatrix font the program
# carries from their sources in tools/.
#   tools/generate-resources.sh            writes into resources/generated/
#   tools/generate-resources.sh FOLDER     writes into FOLDER instead
# The output depends on nothing but the sources: the same sources give the
# same bytes, so the files are committed and a test regenerates and compares.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../resources/generated}
# Debian's interpreter, where python3-fonttools lives (not a python3 found
# earlier on PATH).
python=/usr/bin/python3
mkdir -p "$out"
"$python" "$here/make_bitmaps.py" "$out"
"$python" "$here/make_font.py" "$out/dotmatrix.ttf"
