#!/usr/bin/env bash
# Installs what is missing, builds the browser edition into build-web/site and serves it
# on this machine only (127.0.0.1) with Python's http.server, printing the address.
#   run-web.sh [PORT]      default port 8000
# build-web/site is static: copying the folder to any web server is the whole install.
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8000}"
bash scripts/install-deps.sh web
site=$(bash scripts/build-web.sh)
echo "Stratoscope in the browser: http://127.0.0.1:$port/  (Ctrl+C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
