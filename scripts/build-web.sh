#!/usr/bin/env bash
# Builds the browser edition into build-web/site: the model and its entry compiled to
# WebAssembly with Debian's emscripten, next to the page's own files. The folder is the
# whole site, static. Run by run-web.sh, test.sh and the browser tests' set-up.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${WEB_BUILD_JOBS:-$(nproc)}
mkdir -p build-web
# Debian ships emscripten's system libraries ready-built, read-only; a tree of links to
# them is a cache emscripten can use at once (an empty one rebuilds them for minutes).
if [ ! -d build-web/emcache ]; then
  cp -rs /usr/share/emscripten/cache build-web/emcache
fi
export EM_CACHE="$PWD/build-web/emcache"
# emcc's JavaScript tools look for acorn and friends where Debian's node keeps them.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
if [ ! -f build-web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build-web -j "$jobs" >/dev/null
echo "build-web/site"
