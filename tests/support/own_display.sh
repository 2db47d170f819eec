#!/usr/bin/env bash
# Runs one test on a virtual X display of its own (Xvfb, 1280x1024, 24 bits), started for
# it and stopped after it:
#   own_display.sh COMMAND [ARGUMENTS...]
# Every test that opens a window runs this way, so its windows, the pointer it moves and
# the pictures it takes are its own, and tests that draw can run side by side.
#
# With STRATOSCOPE_TEST_WM=openbox the display gets a window manager too: openbox with its
# stock settings, as LXDE and LXQt run it. It frames and places the windows and grabs the
# button on each press, so the client sees a leave and an enter around every press, which
# a bare server never sends.
set -uo pipefail
source "$(dirname "$0")/../../scripts/lib/x-display.sh"
unset DISPLAY
use_x_display

wm_pid=""
wm_config=""
stop_window_manager() {
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null; fi
  if [ -n "$wm_config" ]; then rm -rf "$wm_config"; fi
  stop_x_display
}

case "${STRATOSCOPE_TEST_WM:-}" in
  "") ;;
  openbox)
    trap stop_window_manager EXIT
    # An empty configuration directory: openbox then reads the stock rc.xml from /etc/xdg,
    # whatever the user running the tests has set up.
    wm_config=$(mktemp -d)
    XDG_CONFIG_HOME=$wm_config openbox --sm-disable >"$wm_config/log" 2>&1 &
    wm_pid=$!
    # A window manager announces itself on the root window once it manages the screen.
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
      { echo "openbox did not start: $(cat "$wm_config/log")" >&2; exit 1; }
    ;;
  *) echo "STRATOSCOPE_TEST_WM: unknown window manager '$STRATOSCOPE_TEST_WM' (known: openbox)" >&2; exit 1 ;;
esac

"$@" &
test_pid=$!
# CTest ends a test that runs past its time with a signal: pass it on, then the EXIT trap
# stops the window manager and the display.
trap 'kill -TERM "$test_pid" 2>/dev/null' TERM INT
wait "$test_pid"
status=$?
# A signal interrupts the first wait; the second one collects the test's own status.
if kill -0 "$test_pid" 2>/dev/null; then wait "$test_pid"; status=$?; fi
exit "$status"
