#!/usr/bin/env bash
# Photographs the real program for the README:
#   make-screenshots.sh
# Starts Stratoscope on a virtual display of its own (Xvfb) and saves its whole window,
# both control panels included, twice into docs/screenshots:
#   window.png                  as it opens: the bare block, every control at its start
#   sedimentation-faulting.png  after clicking "Sedimentation", "Faulting" and "Stripes"
# Each picture is taken once two captures in a row are the same, and each click must change
# the window. The controls are found where the program's own layout puts them, as the
# layout probe of the test tree reports it. The pictures are committed; run this again
# when the window changes.
#
# STRATOSCOPE=path photographs that program and PANEL_PROBE=path asks that layout probe,
# instead of building build/stratoscope and build/tests/panel_layout_probe;
# SCREENSHOT_DIR=dir writes there instead of docs/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/x-display.sh
source scripts/lib/x-window.sh

out=${SCREENSHOT_DIR:-docs/screenshots}
# Xvfb, xdotool and ImageMagick come with the test packages.
bash scripts/install-deps.sh test
program=${STRATOSCOPE:-}
probe=${PANEL_PROBE:-}
if [ -z "$program" ] || [ -z "$probe" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
  cmake --build build --target stratoscope panel_layout_probe -j "$(nproc)" >/dev/null
  program=${program:-build/stratoscope}
  probe=${probe:-build/tests/panel_layout_probe}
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

"$probe" >"$work/layout.txt" 2>&1 || fail "the layout probe failed: $(cat "$work/layout.txt")"

title="Stratoscope (STS) ver. 0.91"
"$program" >"$work/out.txt" 2>&1 &
pid=$!
window=$(wait_for_window "$title" "$pid" "$work/out.txt") || fail "the program's window did not come"

# The pointer starts in the middle of the screen, over the window: move it off, so that no
# control is drawn highlighted under it.
xdotool mousemove 0 0

# Waits until two captures in a row are the same and differ from picture $1 (none: any),
# and leaves the capture in $work/now.png.
settle() {
  local before=${1:-}
  import -window "$window" "$work/last.png"
  for _ in $(seq 100); do
    sleep 0.1
    import -window "$window" "$work/now.png"
    if [ "$(compare -metric AE "$work/last.png" "$work/now.png" null: 2>&1 || true)" = 0 ] &&
       { [ -z "$before" ] || [ "$(compare -metric AE "$before" "$work/now.png" null: 2>&1 || true)" != 0 ]; }; then
      return 0
    fi
    mv "$work/now.png" "$work/last.png"
  done
  return 1
}

# The panel's subwindow: "right" is the child window that starts right of the main window's
# left edge, "bottom" the one that starts below its top. Asked each time, once the panels
# have been laid out.
subwindow() { # right|bottom
  xwininfo -children -id "$window" | awk -v side="$1" '$1 ~ /^0x/ {
      for (i = 2; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+[+-][0-9]+[+-][0-9]+$/) {
        split($i, g, /[x+]/)
        if ((side == "right" && g[3] > 0) || (side == "bottom" && g[4] > 0)) { print $1; exit }
      }
    }'
}

# Clicks the middle of the control with this label (trailing blanks aside), waits for the
# window to show the change, and takes the pointer off again.
click() { # label
  local where side x y sub
  where=$(awk -v label="$1" '$1 == "CONTROL" {
      name = $0; sub(/^CONTROL [a-z]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ /, "", name); sub(/ +$/, "", name)
      if (name == label) { print $2, $3 + int($5 / 2), $4 + int($6 / 2); exit }
    }' "$work/layout.txt")
  [ -n "$where" ] || fail "the layout probe knows no control \"$1\""
  read -r side x y <<<"$where"
  sub=$(subwindow "$side")
  [ -n "$sub" ] || fail "no $side panel in the window"
  cp "$work/now.png" "$work/before.png"
  # The pointer stays on the control until the click has shown: moved off at once, it could
  # be away before the panel looks at where the press was.
  xdotool mousemove --window "$sub" "$x" "$y" click 1
  settle "$work/before.png" || fail "clicking \"$1\" changed nothing in the window"
  xdotool mousemove 0 0
  settle || fail "the window did not settle"
}

mkdir -p "$out"
# Two equal captures before the first frame would show an empty window: wait for the block
# (a slow machine, or a build with the sanitizers, takes seconds to draw it), then settle.
shows_block() { convert "$work/now.png" -format %c histogram:info:- | grep -qF '(255,255,0)'; }
for _ in $(seq 300); do
  if import -window "$window" "$work/now.png" 2>/dev/null && shows_block; then break; fi
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/out.txt")"
  sleep 0.1
done
settle || fail "the window did not settle"
shows_block || fail "the window does not show the block"
# -strip leaves out ImageMagick's time stamps, so an unchanged window gives unchanged files.
convert "$work/now.png" -strip "$out/window.png"
echo "$out/window.png"

click Sedimentation
click Faulting
click Stripes
convert "$work/now.png" -strip "$out/sedimentation-faulting.png"
echo "$out/sedimentation-faulting.png"
