#!/usr/bin/env bash
# Photographs the real program for the README:
#   make-screenshots.sh
# Starts Stratoscope on a virtual display of its own (Xvfb), waits until its window shows
# the block and two captures in a row are the same (the panels have settled), and saves the
# whole window, both control panels included, as docs/screenshots/window.png.
# The picture is committed; run this again when the window changes.
#
# STRATOSCOPE=path photographs that program instead of building build/stratoscope;
# SCREENSHOT_DIR=dir writes there instead of docs/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/x-display.sh

out=${SCREENSHOT_DIR:-docs/screenshots}
# Xvfb, xdotool and ImageMagick come with the test packages.
bash scripts/install-deps.sh test
program=${STRATOSCOPE:-}
if [ -z "$program" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --target stratoscope -j "$(nproc)" >/dev/null
  program=build/stratoscope
fi
# A display of its own, so that no other window covers this one or is taken for it.
unset DISPLAY
use_x_display

work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
  stop_x_display
}
trap cleanup EXIT
fail() { echo "make-screenshots.sh: $*" >&2; exit 1; }

title="Stratoscope (STS) ver. 0.91"
"$program" >"$work/out.txt" 2>&1 &
pid=$!
window=""
for _ in $(seq 200); do
  window=$(xwininfo -root -tree | grep -F "\"$title\"" | awk '{print $1}' | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/out.txt")"
  sleep 0.05
done
[ -n "$window" ] || fail "no window titled \"$title\""

# The pointer starts in the middle of the screen, over the window: move it off, so that no
# control is drawn highlighted under it.
xdotool mousemove 0 0

# Lit yellow base rock covers part of the window once the scene is drawn.
shows_block() {
  convert "$1" -format %c histogram:info:- | grep -qF '(255,255,0)'
}
steady=no
import -window "$window" "$work/last.png"
for _ in $(seq 100); do
  sleep 0.1
  import -window "$window" "$work/now.png"
  if shows_block "$work/now.png" &&
     [ "$(compare -metric AE "$work/last.png" "$work/now.png" null: 2>&1 || true)" = 0 ]; then
    steady=yes
    break
  fi
  mv "$work/now.png" "$work/last.png"
done
[ "$steady" = yes ] || fail "the window did not settle on a picture of the block"

mkdir -p "$out"
# -strip leaves out ImageMagick's time stamps, so an unchanged window gives an unchanged file.
convert "$work/now.png" -strip "$out/window.png"
echo "$out/window.png"
