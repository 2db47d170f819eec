#!/usr/bin/env bash
# Builds Stratoscope as it is used (build/, RelWithDebInfo) and prints the benchmark
# tables docs/performance.md quotes: frame, rebuild, start-up and memory, each against its
# own baseline measured side by side in the same run. They draw, so they run under a virtual
# X display started here (or under $DISPLAY with --display). Takes a few minutes.
#   bench.sh [--display] [--rounds N]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/x-display.sh
own_display=yes
rounds=""
while [ $# -gt 0 ]; do
  case "$1" in
    --display) own_display=no ;;
    --rounds) rounds="$2"; shift ;;
    *) echo "usage: $0 [--display] [--rounds N]" >&2; exit 2 ;;
  esac
  shift
done
bash scripts/install-deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRATOSCOPE_BENCHMARKS=ON >/dev/null
cmake --build build -j "$(nproc)" --target frame_bench rebuild_bench startup_bench first_frame_probe kernel_bench

if [ "$own_display" = yes ]; then
  unset DISPLAY
  use_x_display
fi
[ -n "${DISPLAY:-}" ] || { echo "no X display (DISPLAY)" >&2; exit 1; }

rounds_option=()
[ -n "$rounds" ] && rounds_option=(--rounds "$rounds")
echo "Stratoscope benchmarks, $(date -u +%Y-%m-%d), $(nproc) cores"
echo
echo "## Frame"
build/bench/frame_bench "${rounds_option[@]}"
echo
echo "## Rebuild and memory"
build/bench/rebuild_bench "${rounds_option[@]}"
echo
echo "## Start-up"
build/bench/startup_bench build/bench/first_frame_probe "${rounds_option[@]}"
echo
echo "## Kernel operations (Google Benchmark)"
build/bench/kernel_bench --benchmark_min_time=0.2

echo
echo "## Browser edition (headless Chromium; each figure against its baseline in the same run)"
site=$(bash scripts/build-web.sh build/web)
cmake --build build -j "$(nproc)" --target model_rebuild_probe click_probe >/dev/null
node bench/web_bench.mjs "$site" build/bench/model_rebuild_probe build/bench/click_probe "${rounds_option[@]}"
echo
echo "## Browser edition without WebGL (headless Chromium, software renderer against WebGL)"
node bench/web/software_frame_bench.mjs "$site" "${rounds_option[@]}"

echo
echo "## Histories (headless Chromium against the same images made natively)"
cmake --build build -j "$(nproc)" --target history_redraw_probe >/dev/null
node bench/history_bench.mjs "$site" build/bench/history_redraw_probe "${rounds_option[@]}"
