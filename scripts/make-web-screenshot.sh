#!/usr/bin/env bash
# Photographs the browser edition for the README: builds the site (build-web/site), opens
# it in headless Chromium, clicks "Sedimentation", "Faulting", "Volcano" and "Stripes" and
# saves the whole page as docs/screenshots/web.png (SCREENSHOT_DIR=dir writes there).
# The picture is committed; run this again when the page changes.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${SCREENSHOT_DIR:-docs/screenshots}
bash scripts/install-deps.sh test
bash scripts/build-web.sh >/dev/null
mkdir -p "$out"
node scripts/lib/web-screenshot.mjs build-web/site "$out/web.png"
echo "$out/web.png"
