#!/usr/bin/env bash
# Writes data/lookalikes.txt: which orders of the four processes give blocks that cannot be
# told apart in each display mode, measured on the browser edition's own drawings in
# headless Chromium (scripts/lib/lookalikes.mjs says how). The table is committed and
# compiled into the model; run this again whenever a scene or the renderer changes, and
# the browser test web_fair_answers checks a sample of it against the drawings.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${LOOKALIKES_FILE:-data/lookalikes.txt}
site=$(bash scripts/build-web.sh)
node scripts/lib/lookalikes.mjs "$site" "$out"
echo "$out"
