#!/usr/bin/env bash
# What a dock or task bar reads of the real program's window, with xprop: WM_CLASS, whose
# class is the menu entry's StartupWMClass (and, under openbox, the class openbox read); _NET_WM_PID, the program's own process; and
# _NET_WM_ICON, the installed icon's pixels at each of its sizes.
#   program_desktop_test.sh PATH_TO_STRATOSCOPE PATH_TO_DESKTOP_ENTRY
set -euo pipefail
program=$1
entry=$2
source "$(dirname "$0")/../../scripts/lib/x-window.sh"
title="Stratoscope (STS) ver. 0.91"
[ -n "${DISPLAY:-}" ] || { echo "needs an X display (DISPLAY)" >&2; exit 1; }

work=$(mktemp -d)
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$program" >"$work/out.txt" 2>&1 &
pid=$!
window=$(wait_for_window "$title" "$pid" "$work/out.txt") || fail "the program's window did not come"

# The window is there before the program has built its panels, and the properties come
# after them: wait for the class.
for _ in $(seq 200); do
  class=$(xprop -id "$window" WM_CLASS 2>/dev/null)
  [[ $class == *"not found"* ]] || break
  sleep 0.05
done
[ "$class" = 'WM_CLASS(STRING) = "stratoscope", "Stratoscope"' ] || fail "WM_CLASS: $class"
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ "$startup_class" = Stratoscope ] || fail "the menu entry's StartupWMClass is '$startup_class'"

# openbox tells what class it read when it took the window on: that must be it too, not
# the empty class of a window it took on before the class was set.
if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
  seen=""
  for _ in $(seq 100); do
    seen=$(xprop -id "$window" _OB_APP_CLASS 2>/dev/null)
    [[ $seen == *'"Stratoscope"'* ]] && break
    sleep 0.05
  done
  [[ $seen == *"no such atom"* || $seen == *'"Stratoscope"'* ]] || fail "the window manager took the window on as: $seen"
fi

owner=$(xprop -id "$window" _NET_WM_PID)
[ "$owner" = "_NET_WM_PID(CARDINAL) = $pid" ] || fail "_NET_WM_PID: $owner, the program is $pid"

# _NET_WM_ICON as numbers: for each icon its width, its height, then ARGB pixels, row by row.
# The program reads the icons installed beside it: in the build tree, share/icons.
icons="$(dirname "$program")/share/icons/hicolor"
xprop -id "$window" -notype 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //; s/, /\n/g' >"$work/property"
[ "$(wc -l <"$work/property")" -gt 2 ] || fail "no _NET_WM_ICON: $(cat "$work/property")"
# Splits the numbers into one file per icon, named by its size.
awk -v dir="$work" '
  left == 0 { if (w) close(file); w = $1; getline h; left = w * h; file = dir "/icon-" w "x" h; next }
  { print > file; --left }' "$work/property"
sizes=""
for size in 16 24 32 48 64 128; do
  [ -f "$work/icon-${size}x$size" ] || fail "_NET_WM_ICON has no ${size}x$size icon"
  convert "$icons/${size}x$size/apps/stratoscope.png" -depth 8 rgba:- | od -An -v -tu1 -w4 |
    awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }' >"$work/want-$size"
  cmp -s "$work/want-$size" "$work/icon-${size}x$size" || fail "the ${size}x$size icon is not the installed one's pixels"
  sizes+=" $size"
done
echo "WM_CLASS stratoscope/Stratoscope as the menu entry, _NET_WM_PID $pid, the installed icon at$sizes"
