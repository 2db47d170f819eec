# Sourced by the scripts and tests that start the program and then need its window.
#   windows_titled TITLE
#       the X ids of the windows titled exactly TITLE, one a line, sorted; none is no error
#   wait_for_window TITLE PID LOG [KNOWN]
#       waits up to ten seconds for a window titled TITLE that the file KNOWN does not list
#       (what windows_titled printed before the program started; default: none known) and
#       prints its id. Returns 1 with the reason on standard error when the process PID
#       ends first (LOG holds its output, quoted in the reason) or no such window comes.

windows_titled() {
  xwininfo -root -tree | grep -F "\"$1\"" | awk '{print $1}' | sort || true
}

wait_for_window() {
  local title=$1 pid=$2 log=$3 known=${4:-/dev/null} window
  for _ in $(seq 200); do
    window=$(windows_titled "$title" | comm -13 "$known" - | head -n 1)
    if [ -n "$window" ]; then
      echo "$window"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || { echo "the program ended: $(cat "$log")" >&2; return 1; }
    sleep 0.05
  done
  echo "no window titled \"$title\"" >&2
  return 1
}
