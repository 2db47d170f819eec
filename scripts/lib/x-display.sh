# Sourced by the picture scripts and tests/support/own_display.sh. `use_x_display` keeps
# $DISPLAY when it is set; without one it starts a virtual display (Xvfb, 1280x1024, 24
# bits) for the rest of the calling script, exports DISPLAY and stops the server when the
# script exits. It replaces the caller's EXIT trap, so call it before setting one of your
# own, or chain to `stop_x_display` from yours.
x_display_pid=""
x_display_file=""

stop_x_display() {
  if [ -n "$x_display_pid" ]; then kill "$x_display_pid" 2>/dev/null || true; fi
  if [ -n "$x_display_file" ]; then rm -f "$x_display_file"; fi
  x_display_pid="" x_display_file=""
}

use_x_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  x_display_file=$(mktemp)
  trap stop_x_display EXIT
  # Xvfb picks a free display number itself and writes it to fd 3 once it is ready.
  # -noreset: by default the server starts over each time its last client leaves, and a
  # client that connects meanwhile (a test starting the program right after an xwininfo)
  # is refused.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$x_display_file" 2>/dev/null &
  x_display_pid=$!
  for _ in $(seq 100); do [ -s "$x_display_file" ] && break; sleep 0.1; done
  [ -s "$x_display_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$x_display_file")"
}
