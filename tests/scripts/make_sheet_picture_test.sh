#!/usr/bin/env bash
# make-sheet-picture.sh with the worksheet tool built here: one PNG of an A4 page at
# 100 dpi, with the block's yellow in it, written where asked and nothing else.
#   make_sheet_picture_test.sh PATH_TO_SHEET_TOOL
set -euo pipefail
sheet=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/docs"
SHEET="$sheet" PICTURE="$work/docs/worksheet.png" bash "$here/scripts/make-sheet-picture.sh" >/dev/null
[ "$(ls "$work/docs")" = worksheet.png ] || fail "unexpected files: $(ls "$work/docs")"
# A4 at 100 dpi: 8.27 by 11.69 inches, rounded up by pdftoppm.
[ "$(identify -format '%wx%h' "$work/docs/worksheet.png")" = 827x1170 ] ||
  fail "not an A4 page at 100 dpi: $(identify -format '%wx%h' "$work/docs/worksheet.png")"
yellow=$(convert "$work/docs/worksheet.png" -fx 'r>0.8 && g>0.8 && b<0.4 ? 1 : 0' -format '%[fx:mean]' info:)
awk -v y="$yellow" 'BEGIN { exit !(y > 0.005) }' || fail "no block on the page (yellow share $yellow)"
echo "worksheet.png: an A4 page with blocks on it"
