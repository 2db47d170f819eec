#!/usr/bin/env bash
# Photographs the browser edition for the README: builds the site (build-web/site), opens
# it in headless Chromium and saves the whole page into docs/screenshots (SCREENSHOT_DIR=dir
# writes there): web.png after "Sedimentation", "Faulting", "Volcano" and "Stripes";
# classroom.png with Test 7 answered and checked, the legend open, in true proportions.
# The pictures are committed; run this again when the page changes.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${SCREENSHOT_DIR:-docs/screenshots}
bash scripts/install-deps.sh test
site=$(bash scripts/build-web.sh)
mkdir -p "$out"
node scripts/lib/web-screenshot.mjs "$site" "$out"
echo "$out/web.png $out/classroom.png"
