#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite twice: as
# built for use (build/), then built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-sanitize/), where any memory error, leak of ours or undefined behaviour fails the
# test that ran into it.
#   test.sh                  both runs
#   test.sh --no-sanitize    the first run only
# Tests that open windows start a virtual X display each (tests/support/own_display.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=yes
case "${1:-}" in
  "") ;;
  --no-sanitize) sanitize=no ;;
  *) echo "usage: $0 [--no-sanitize]" >&2; exit 2 ;;
esac
bash scripts/install-deps.sh test
jobs=$(nproc)

# Every script builds build/ as RelWithDebInfo, so switching between them rebuilds nothing;
# the run command may have left the tests and benchmarks switched off there. Everything is
# asked for by name, so a library that is missing stops the build instead of a part of the
# suite going missing.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DSTRATOSCOPE_BENCHMARKS=ON \
  -DSTRATOSCOPE_WEB=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
[ "$sanitize" = yes ] || exit 0

echo "== The suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer"
# No benchmarks here: their figures mean nothing under the sanitizers; no site either, as
# the browser edition runs no native code of ours.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRATOSCOPE_SANITIZE=ON \
  -DBUILD_TESTING=ON -DSTRATOSCOPE_BENCHMARKS=OFF -DSTRATOSCOPE_WEB=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
(
  here=$(pwd)
  # Every process the tests start inherits these: the test programs, the program and the
  # snapshot tool, and the shell tools around them (which the sanitizers leave alone).
  export LD_PRELOAD="$here/build-sanitize/tests/libkeep_libraries_loaded.so"
  # The preloaded library comes before the sanitizer runtime; it needs nothing from it.
  # intercept_tls_get_addr=0: GCC 12's runtime can take a dynamic thread-local block (the
  # GL driver's threads have them) for one in the layout of glibc before 2.25 and read
  # outside it; the leak check at exit then dies now and then in its tracer ("Tracer
  # caught signal 11") with no leak found, failing a test that passed.
  export ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0"
  export LSAN_OPTIONS="suppressions=$here/tests/sanitize/lsan_suppressions.txt:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # The soak and the monkey run shorter here: under AddressSanitizer a rebuild takes ten
  # times as long, and the first run has had them at full length.
  export SOAK_EVENTS="${SOAK_EVENTS:-1500}" MONKEY_SECONDS="${MONKEY_SECONDS:-30}"
  # The tests labelled "scripts" check the install rules, the package, the picture
  # scripts and that clang accepts the sources, which the sanitizers do not change; the
  # programs they start are the ones the other tests run. Those labelled "web" test the
  # browser edition, which runs no native code of ours.
  ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs" -LE "scripts|web"
)
