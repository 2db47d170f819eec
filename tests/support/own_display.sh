#!/usr/bin/env bash
# Runs one test on a virtual X display of its own (Xvfb, 1280x1024, 24 bits), started for
# it and stopped after it:
#   own_display.sh COMMAND [ARGUMENTS...]
# Every test that opens a window runs this way, so its windows, the pointer it moves and
# the pictures it takes are its own, and tests that draw can run side by side.
#
# With STRATOSCOPE_TEST_WM=openbox (or fluxbox) the display gets a window manager too, with
# its stock settings: openbox as LXDE and LXQt run it, fluxbox as a second one. Each frames
# and places the windows and grabs the button on a press to focus and raise, so the client
# sees a leave and an enter around the press, which a bare server never sends.
set -uo pipefail
source "$(dirname "$0")/../../scripts/lib/x-display.sh"
unset DISPLAY
use_x_display

wm_pid=""
wm_home=""
stop_window_manager() {
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null
    # fluxbox has been seen to hang in its handler of the signal; it holds nothing to save.
    for _ in $(seq 20); do kill -0 "$wm_pid" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
  fi
  if [ -n "$wm_home" ]; then rm -rf "$wm_home"; fi
  stop_x_display
}

# Starts a window manager on the display with its stock settings: an empty home and
# configuration directory, so that nothing of the user's running the tests is read.
start_window_manager() { # command and arguments
  trap stop_window_manager EXIT
  wm_home=$(mktemp -d)
  # fluxbox's stock style sets a wallpaper with a tool that fails here and then puts a
  # message box in the middle of the screen: no wallpaper, the rest as it comes.
  mkdir "$wm_home/.fluxbox"
  echo "background: none" >"$wm_home/.fluxbox/overlay"
  HOME=$wm_home XDG_CONFIG_HOME=$wm_home/.config "$@" >"$wm_home/log" 2>&1 &
  wm_pid=$!
  # A window manager announces itself on the root window once it manages the screen.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "$1 did not start: $(cat "$wm_home/log")" >&2
  exit 1
}

case "${STRATOSCOPE_TEST_WM:-}" in
  "") ;;
  # openbox reads the stock rc.xml from /etc/xdg.
  openbox) start_window_manager openbox --sm-disable ;;
  # fluxbox writes its stock settings into the empty home (the wallpaper left out).
  fluxbox) start_window_manager fluxbox ;;
  *) echo "STRATOSCOPE_TEST_WM: unknown window manager '$STRATOSCOPE_TEST_WM' (known: openbox, fluxbox)" >&2; exit 1 ;;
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
