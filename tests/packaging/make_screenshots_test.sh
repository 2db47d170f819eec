#!/usr/bin/env bash
# make-screenshots.sh with the program and the layout probe built here: the two pictures,
# each the whole window at its size with both panels in it; the first the bare block, the
# second with the sediment the clicks on "Sedimentation" and "Faulting" laid down.
#   make_screenshots_test.sh PATH_TO_STRATOSCOPE PATH_TO_PANEL_LAYOUT_PROBE
set -euo pipefail
program=$1
probe=$2
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

SCREENSHOT_DIR="$work/shots" STRATOSCOPE="$program" PANEL_PROBE="$probe" \
  bash "$repo/scripts/make-screenshots.sh" >"$work/log.txt" 2>&1 || fail "make-screenshots.sh: $(cat "$work/log.txt")"
[ "$(ls "$work/shots" | tr '\n' ' ')" = "sedimentation-faulting.png window.png " ] ||
  fail "made: $(ls "$work/shots")"

# The per cent of a picture's pixels, or of a part of it, whose colour passes an awk test
# on r, g and b.
share() { # picture crop-geometry-or-"" condition
  convert "$1" ${2:+-crop "$2" +repage} -format %c histogram:info:- |
    awk '{ n = $1 + 0; total += n; c = $2; gsub(/[()]/, "", c); split(c, v, ",");
           r = v[1]; g = v[2]; b = v[3]; if ('"$3"') hit += n }
         END { printf "%d", total ? 100 * hit / total : 0 }'
}
white='r == 255 && g == 255 && b == 255'
sediment_red='r >= 200 && g <= 60 && b <= 60'

for name in window sedimentation-faulting; do
  shot="$work/shots/$name.png"
  [ "$(identify -format '%m %wx%h' "$shot")" = "PNG 1024x680" ] || fail "$name.png: $(identify "$shot")"
  # The drawing area is white around the block; the panels along the right and the bottom
  # are not, so a picture of the drawing area alone fails here.
  [ "$(share "$shot" 60x560+964+20 "$white")" -le 20 ] || fail "$name.png has no right panel"
  [ "$(share "$shot" 800x20+20+655 "$white")" -le 20 ] || fail "$name.png has no bottom panel"
done
[ "$(share "$work/shots/window.png" "" 'r == 255 && g == 255 && b == 0')" -ge 5 ] ||
  fail "window.png does not show the yellow block"
[ "$(share "$work/shots/window.png" "" "$sediment_red")" -eq 0 ] || fail "window.png shows sediment"
[ "$(share "$work/shots/sedimentation-faulting.png" "" "$sediment_red")" -ge 1 ] ||
  fail "sedimentation-faulting.png shows no sediment"
echo "window.png and sedimentation-faulting.png: the whole window with both panels"
