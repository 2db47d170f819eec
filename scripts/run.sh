#!/usr/bin/env bash
# Installs what is missing, builds Stratoscope and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target stratoscope -j "$(nproc)"
exec ./build/stratoscope "$@"
