#!/usr/bin/env bash
# The real program under the test display: it opens its titled window at 1024x680 at
# 50,50, shows the yellow block on white, and keeps redrawing by itself, so arrow keys
# (which only change state) show at once. -geometry, given, sizes and places the window
# instead, in each of X's forms; a malformed one is named and the default kept.
#   program_window_test.sh PATH_TO_STRATOSCOPE
set -euo pipefail
program=$1
source "$(dirname "$0")/../../scripts/lib/x-window.sh"
title="Stratoscope (STS) ver. 0.91"
[ -n "${DISPLAY:-}" ] || { echo "needs an X display (DISPLAY)" >&2; exit 1; }

work=$(mktemp -d)
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the program with these arguments and sets window to its main window's id.
start() {
  "$program" "$@" >"$work/out.txt" 2>&1 &
  pid=$!
  window=$(wait_for_window "$title" "$pid" "$work/out.txt") || fail "the program's window did not come ($*)"
}

stop() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; pid=""; }

# The window's size and place on the screen, as xwininfo reports them: "WxH+X+Y".
placement() {
  xwininfo -id "$window" | awk '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF }
    END { printf "%sx%s+%s+%s", w, h, x, y }'
}

# -geometry wins over the defaults, in full, for the size alone or for the place alone; an
# offset with '-' counts from the far edge of the 1280x1024 screen. A malformed value is
# named on standard error and the window opens at its default.
while read -r geometry want; do
  start -geometry "$geometry"
  [ "$(placement)" = "$want" ] || fail "-geometry $geometry opened the window at $(placement), not $want"
  if [ "$want" = 1024x680+50+50 ]; then
    grep -qF -- "-geometry '$geometry'" "$work/out.txt" || fail "-geometry $geometry was not named: $(cat "$work/out.txt")"
  else
    [ ! -s "$work/out.txt" ] || fail "-geometry $geometry: $(cat "$work/out.txt")"
  fi
  stop
done <<'FORMS'
800x500+100+80 800x500+100+80
640x400 640x400+50+50
+300+200 1024x680+300+200
-0-0 1024x680+256+344
=640x400-10+20 640x400+630+20
800 1024x680+50+50
800x 1024x680+50+50
abc 1024x680+50+50
800x500x100 1024x680+50+50
0x500 1024x680+50+50
+300 1024x680+50+50
FORMS
# Nothing after -geometry: named, and the default used.
start -geometry
[ "$(placement)" = 1024x680+50+50 ] || fail "a bare -geometry opened the window at $(placement)"
grep -qF -- "-geometry needs a value" "$work/out.txt" || fail "a bare -geometry was not named: $(cat "$work/out.txt")"
stop

start
[ "$(placement)" = "1024x680+50+50" ] || fail "the window opened at $(placement), not 1024x680+50+50"

# The share of the window in one exact colour, in per cent.
share() { # picture colour
  convert "$1" -format %c histogram:info:- |
    awk -v c="$2" -v total=$((1024 * 680)) 'index($0, c) { n += $1 } END { printf "%d", 100 * n / total }'
}

# Until the window is mapped, import cannot read it: no picture yet, and the callers poll.
shot() { import -window "$window" "$1" 2>/dev/null || rm -f "$1"; }

# The first frames may still be on their way: wait until the block is there.
for _ in $(seq 100); do
  shot "$work/first.png"
  [ "$(share "$work/first.png" "(255,255,0)")" -ge 10 ] && break
  sleep 0.05
done
[ "$(share "$work/first.png" "(255,255,0)")" -ge 10 ] || fail "no lit yellow block"
[ "$(share "$work/first.png" "(255,255,255)")" -ge 40 ] || fail "no white background"

# Ten presses of the right arrow turn the block by 45 degrees; nothing but the
# continuous redraw brings that to the screen.
for _ in $(seq 10); do xdotool key --window "$window" Right 2>/dev/null; done
changed=no
for _ in $(seq 100); do
  shot "$work/turned.png"
  if [ "$(compare -metric AE "$work/first.png" "$work/turned.png" null: 2>&1 || true)" -gt 10000 ]; then
    changed=yes
    break
  fi
  sleep 0.05
done
[ "$changed" = yes ] || fail "the arrow keys did not turn the block on screen"

kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/out.txt")"
echo "window $window: titled, 1024x680+50+50 (and as -geometry says), block shown, redrawn after the arrow keys"
