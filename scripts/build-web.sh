#!/usr/bin/env bash
# Builds the browser edition into DIR/site: the model and its entry compiled to
# WebAssembly with Debian's emscripten, next to the page's own files. The folder is the
# whole site, static. DIR (default build-web, relative to the repository's top) holds the
# emscripten build tree and its cache, and belongs to whoever asked for it: the native
# build's web_site target builds into its own <build>/web, run-web.sh into build-web.
#   build-web.sh [DIR]     prints DIR/site
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-web}"
jobs=${WEB_BUILD_JOBS:-$(nproc)}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
# Debian ships emscripten's system libraries ready-built, read-only; a tree of links to
# them is a cache emscripten can use at once (an empty one rebuilds them for minutes).
if [ ! -d "$dir/emcache" ]; then
  cp -rs /usr/share/emscripten/cache "$dir/emcache"
fi
export EM_CACHE="$dir/emcache"
# emcc's JavaScript tools look for acorn and friends where Debian's node keeps them.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$dir" -j "$jobs" >/dev/null
echo "$dir/site"
