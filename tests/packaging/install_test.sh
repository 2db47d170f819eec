#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: exactly the program and both tools, the menu
# entry, the icons, the man pages, the copyright file and the browser edition's site land
# there, each usable; the installed tools make their files, and the installed program
# opens its titled window on the test display and draws the block in it.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(dirname "$0")
source "$here/installed_files.sh"
source "$here/../../scripts/lib/x-window.sh"
title="Stratoscope (STS) ver. 0.91"
[ -n "${DISPLAY:-}" ] || fail "needs an X display (DISPLAY)"

work=$(mktemp -d)
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.txt" || fail "cmake --install: $(cat "$work/install.txt")"
check_installed_tree "$prefix" "$build/web/site"
run_installed_tools "$prefix" "$work"

# The window is found by its title: only a window that was not there before the program
# started, and it must go away with the process started here.
windows_titled "$title" >"$work/before.txt"

"$prefix/bin/stratoscope" >"$work/out.txt" 2>&1 &
pid=$!
window=$(wait_for_window "$title" "$pid" "$work/out.txt" "$work/before.txt") ||
  fail "the installed program opened no window titled \"$title\""

geometry=$(xwininfo -id "$window")
grep -q "Width: 1024$" <<<"$geometry" && grep -q "Height: 680$" <<<"$geometry" ||
  fail "window size: $(grep -E 'Width|Height' <<<"$geometry" | tr -s ' \n' ' ')"

# The block, lit yellow base rock, covers a tenth of the window once the first frames are in.
yellow_share() {
  import -window "$window" "$work/shot.png" 2>/dev/null || { echo 0; return; }
  convert "$work/shot.png" -format %c histogram:info:- |
    awk -v total=$((1024 * 680)) 'index($0, "(255,255,0)") { n += $1 } END { printf "%d", 100 * n / total }'
}
drawn=no
for _ in $(seq 100); do
  [ "$(yellow_share)" -ge 10 ] && { drawn=yes; break; }
  sleep 0.05
done
[ "$drawn" = yes ] || fail "the installed program's window does not show the block"

kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
gone() { ! windows_titled "$title" | grep -qx "$window"; }
for _ in $(seq 100); do
  gone && break
  sleep 0.05
done
gone || fail "window $window outlived the installed program, so it was not its window"
echo "installed into $prefix: $(expected_files "$build/web/site" | wc -l) files checked; its program showed window $window"
