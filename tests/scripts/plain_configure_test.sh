#!/usr/bin/env bash
# A machine with only the packages the program needs: `cmake -S . -B build` must configure,
# with the tests, the benchmarks and the site off, and asking for the tests by name must
# stop, naming what is missing. The test packages are hidden in a mount namespace of its
# own (GoogleTest, Google Benchmark, emscripten and node bound over with empty places), so
# it needs root; without it the test is skipped.
#   plain_configure_test.sh SOURCE_DIR
set -euo pipefail
src=$1
# A container may withhold mount namespaces even from root: then there is nothing to hide
# the packages with, and the test is skipped too.
if [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null || ! unshare -m --propagation private true 2>/dev/null; then
  echo "SKIP: hiding the test packages needs root and a mount namespace (unshare -m)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/empty"
: >"$work/not-a-program"
hide=()
for dir in /usr/lib/*/cmake/GTest /usr/lib/*/cmake/benchmark /usr/include/gtest /usr/include/benchmark; do
  [ -d "$dir" ] && hide+=("mount --bind $work/empty $dir")
done
for program in emcmake node nodejs; do
  path=$(command -v "$program" || true)
  [ -n "$path" ] && hide+=("mount --bind $work/not-a-program $(readlink -f "$path")")
done

# configure NAME [CMAKE OPTIONS]: in the namespace, into $work/NAME; its output in NAME.log.
configure() {
  local name=$1; shift
  unshare -m --propagation private bash -c "$(printf '%s && ' "${hide[@]}") cmake -S '$src' -B '$work/$name' $*" \
    >"$work/$name.log" 2>&1
}

# The namespace really hides them.
unshare -m --propagation private bash -c "$(printf '%s && ' "${hide[@]}") ! command -v emcmake >/dev/null ||
  [ ! -x \"\$(command -v emcmake)\" ]" || fail "emcmake is still there inside the namespace"

configure plain || fail "a plain configure fails without the test packages: $(tail -20 "$work/plain.log")"
for option in BUILD_TESTING STRATOSCOPE_BENCHMARKS STRATOSCOPE_WEB; do
  grep -qx "$option:BOOL=OFF" "$work/plain/CMakeCache.txt" ||
    fail "$option is not off without its packages: $(grep "^$option:" "$work/plain/CMakeCache.txt")"
done
[ ! -e "$work/plain/CTestTestfile.cmake" ] || ! grep -q add_test "$work/plain/CTestTestfile.cmake" ||
  fail "tests were registered without GoogleTest"

# Asked for by name, a missing package is an error that names it, never a part left out.
configure tests -DBUILD_TESTING=ON && fail "-DBUILD_TESTING=ON configured without GoogleTest"
grep -q GTest "$work/tests.log" || fail "the error does not name GoogleTest: $(tail -5 "$work/tests.log")"
configure bench -DSTRATOSCOPE_BENCHMARKS=ON && fail "-DSTRATOSCOPE_BENCHMARKS=ON configured without Google Benchmark"
grep -q benchmark "$work/bench.log" || fail "the error does not name Google Benchmark: $(tail -5 "$work/bench.log")"
configure web -DSTRATOSCOPE_WEB=ON && fail "-DSTRATOSCOPE_WEB=ON configured without emscripten"
grep -q emcmake "$work/web.log" || fail "the error does not name emscripten: $(tail -5 "$work/web.log")"
echo "plain configure: tests, benchmarks and site off; each asked for by name stops"
