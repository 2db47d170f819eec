#!/usr/bin/env bash
# Photographs the browser edition at the window sizes people meet it in: a portrait
# tablet (768x1024), half a 1080p screen (960x1080), a phone on its side (640x360) and
# upright (360x640), a projector (1280x720), a laptop (1366x768) and a full 1080p screen;
# and the presentation view at 1280x720. Writes into build-web/page-sizes (SCREENSHOT_DIR=dir
# writes there) and copies the presentation view to docs/screenshots/presentation.png,
# which the README shows. Look at them after a change to the page's layout.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${SCREENSHOT_DIR:-build-web/page-sizes}
bash scripts/build-web.sh >/dev/null
mkdir -p "$out"
node scripts/lib/page-sizes.mjs build-web/site "$out"
mkdir -p docs/screenshots
cp "$out/presentation.png" docs/screenshots/presentation.png
ls "$out"
