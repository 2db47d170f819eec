#!/usr/bin/env bash
# Installs what is missing, builds Stratoscope and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
# The program alone: the tests and benchmarks need packages the run set does not install.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DSTRATOSCOPE_BENCHMARKS=OFF >/dev/null
cmake --build build --target stratoscope -j "$(nproc)"
exec ./build/stratoscope "$@"
