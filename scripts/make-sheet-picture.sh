#!/usr/bin/env bash
# Makes the README's picture of a worksheet from a real one:
#   make-sheet-picture.sh
# stratoscope-sheet writes a four-exercise A4 sheet with its key as PDFs, and pdftoppm
# renders the sheet's first page at 100 dpi to docs/screenshots/worksheet.png. The
# picture is committed; run this again when the look of the block or of the sheet changes.
#
# Uses an X display: $DISPLAY if set, else a virtual one started here (Xvfb).
# SHEET=path uses that worksheet tool instead of building build/stratoscope-sheet;
# PICTURE=file writes there instead of docs/screenshots/worksheet.png.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/x-display.sh
source scripts/lib/built-tool.sh

picture=${PICTURE:-docs/screenshots/worksheet.png}
# Xvfb and poppler-utils come with the test packages.
bash scripts/install-deps.sh test
sheet=${SHEET:-$(built_tool stratoscope-sheet)}
use_x_display

work=$(mktemp -d)
trap 'rm -rf "$work"; stop_x_display' EXIT

"$sheet" --tests 4,7,14,20 --title "Reading the rocks" --subtitle "Class 9b, Friday" \
  -o "$work/sheet.pdf" --key "$work/key.pdf"
pdftoppm -png -singlefile -r 100 -f 1 -l 1 "$work/sheet.pdf" "$work/page"
mkdir -p "$(dirname "$picture")"
mv "$work/page.png" "$picture"
echo "wrote $picture"
