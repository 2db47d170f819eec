#!/usr/bin/env bash
# make-screenshots.sh with the program built here: one picture of the whole window, at the
# window's size, showing the block, and nothing else written.
#   make_screenshots_test.sh PATH_TO_STRATOSCOPE
set -euo pipefail
program=$1
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

SCREENSHOT_DIR="$work/shots" STRATOSCOPE="$program" bash "$repo/scripts/make-screenshots.sh" >/dev/null ||
  fail "make-screenshots.sh failed"
[ "$(ls "$work/shots")" = window.png ] || fail "made: $(ls "$work/shots")"
shot="$work/shots/window.png"
[ "$(identify -format '%m %wx%h' "$shot")" = "PNG 1024x680" ] || fail "window.png: $(identify "$shot")"
convert "$shot" -format %c histogram:info:- | grep -qF '(255,255,0)' || fail "window.png shows no block"
echo "window.png: the whole window, 1024x680, with the block"
