#!/usr/bin/env bash
# make-exercise-pictures.sh with the worksheet tool and the site built here: the page's
# picture at its window size and an A4 page of a sheet at 100 dpi, both showing blocks,
# written where asked and nothing else.
#   make_exercise_pictures_test.sh PATH_TO_SHEET_TOOL SITE_DIR
set -euo pipefail
sheet=$1
site=$2
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

SHEET="$sheet" SITE="$site" PICTURE_DIR="$work/docs" bash "$here/scripts/make-exercise-pictures.sh" >/dev/null
[ "$(ls "$work/docs" | tr '\n' ' ')" = "exercise-sheet.png exercise.png " ] || fail "unexpected files: $(ls "$work/docs")"
[ "$(identify -format '%wx%h' "$work/docs/exercise-sheet.png")" = 827x1170 ] ||
  fail "not an A4 page at 100 dpi: $(identify -format '%wx%h' "$work/docs/exercise-sheet.png")"
[ "$(identify -format '%wx%h' "$work/docs/exercise.png")" = 1280x900 ] ||
  fail "the page's picture is $(identify -format '%wx%h' "$work/docs/exercise.png")"
for picture in exercise-sheet exercise; do
  yellow=$(convert "$work/docs/$picture.png" -fx 'r>0.8 && g>0.8 && b<0.4 ? 1 : 0' -format '%[fx:mean]' info:)
  awk -v y="$yellow" 'BEGIN { exit !(y > 0.005) }' || fail "no block in $picture.png (yellow share $yellow)"
done
echo "exercise.png and exercise-sheet.png: the page and a sheet with blocks on them"
