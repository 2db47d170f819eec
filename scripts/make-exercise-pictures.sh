#!/usr/bin/env bash
# Makes the README's pictures of generated exercises from real ones:
#   make-exercise-pictures.sh
# exercise.png: the browser edition opened on a teacher's link (series 2027, medium,
# exercise 1) with the cards checked as dealt, so the crosses and the evidence show;
# exercise-sheet.png: the first page of student 1's sheet of
# `stratoscope-sheet --histories 2 --level medium --students 30 --seed 2027` at 100 dpi.
# The pictures are committed; run this again when the page, the sheet or the generator
# changes.
#
# Uses an X display for the sheet: $DISPLAY if set, else a virtual one started here.
# SHEET=path uses that worksheet tool, SITE=dir that built site (else both are built);
# PICTURE_DIR=dir writes there instead of docs/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/x-display.sh
source scripts/lib/built-tool.sh

out=${PICTURE_DIR:-docs/screenshots}
bash scripts/install-deps.sh test
sheet=${SHEET:-$(built_tool stratoscope-sheet)}
site=${SITE:-$(bash scripts/build-web.sh)}
use_x_display

work=$(mktemp -d)
trap 'rm -rf "$work"; stop_x_display' EXIT
mkdir -p "$out"

"$sheet" --histories 2 --level medium --students 30 --seed 2027 --title "Reading the rocks" \
  --subtitle "Class 9b, Friday" -o "$work/sheets.pdf" --key "$work/key.pdf"
pdftoppm -png -singlefile -r 100 -f 1 -l 1 "$work/sheets.pdf" "$work/page"
mv "$work/page.png" "$out/exercise-sheet.png"
node scripts/lib/exercise-screenshot.mjs "$site" "$out/exercise.png"
echo "wrote $out/exercise.png $out/exercise-sheet.png"
