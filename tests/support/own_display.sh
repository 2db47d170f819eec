#!/usr/bin/env bash
# Runs one test on a virtual X display of its own (Xvfb, 1280x1024, 24 bits), started for
# it and stopped after it:
#   own_display.sh COMMAND [ARGUMENTS...]
# Every test that opens a window runs this way, so its windows, the pointer it moves and
# the pictures it takes are its own, and tests that draw can run side by side.
set -uo pipefail
source "$(dirname "$0")/../../scripts/lib/x-display.sh"
unset DISPLAY
use_x_display

"$@" &
test_pid=$!
# CTest ends a test that runs past its time with a signal: pass it on, then the EXIT trap
# of use_x_display stops the display.
trap 'kill -TERM "$test_pid" 2>/dev/null' TERM INT
wait "$test_pid"
status=$?
# A signal interrupts the first wait; the second one collects the test's own status.
if kill -0 "$test_pid" 2>/dev/null; then wait "$test_pid"; status=$?; fi
exit "$status"
