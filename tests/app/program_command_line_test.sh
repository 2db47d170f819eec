#!/usr/bin/env bash
# The real program's command line: --help and -h print the usage on standard output and
# end with status 0 without a display or a window (status 1, said, when it cannot be
# written); without a display it says what to do; an argument neither GLUT nor the
# program knows is named on standard error and the window opens all the same; and each of
# GLUT's own options is still taken, the window opening as usual.
#   program_command_line_test.sh PATH_TO_STRATOSCOPE
set -euo pipefail
program=$1
source "$(dirname "$0")/../../scripts/lib/x-window.sh"
title="Stratoscope (STS) ver. 0.91"
[ -n "${DISPLAY:-}" ] || { echo "needs an X display (DISPLAY)" >&2; exit 1; }
display=$DISPLAY

work=$(mktemp -d)
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

window_open() { [ -n "$(windows_titled "$title")" ]; }

# The usage, with no display at all: GLUT is never started for it.
for option in --help -h; do
  status=0
  env -u DISPLAY "$program" "$option" >"$work/out.txt" 2>"$work/err.txt" || status=$?
  [ "$status" -eq 0 ] || fail "$option: exit status $status: $(cat "$work/err.txt")"
  [ ! -s "$work/err.txt" ] || fail "$option wrote to standard error: $(cat "$work/err.txt")"
  for part in "Usage: stratoscope [GLUT options]" "-geometry" "1024x680+50+50" "-display" \
              "man stratoscope" "README.md"; do
    grep -qF -- "$part" "$work/out.txt" || fail "$option: the usage lacks \"$part\": $(cat "$work/out.txt")"
  done
  [ "$(wc -l <"$work/out.txt")" -le 24 ] || fail "$option: the usage is not short: $(wc -l <"$work/out.txt") lines"
done
# Asked among GLUT's options, the help still wins, before any display is opened.
env -u DISPLAY "$program" -iconic --help >"$work/out.txt" 2>&1 || fail "-iconic --help: $(cat "$work/out.txt")"
grep -qF "Usage: stratoscope" "$work/out.txt" || fail "-iconic --help printed no usage"
# A usage that cannot be written is an error, and says so.
if [ -w /dev/full ]; then
  status=0
  "$program" --help >/dev/full 2>"$work/err.txt" || status=$?
  [ "$status" -eq 1 ] || fail "--help >/dev/full ended with status $status"
  grep -qF "the usage could not be written" "$work/err.txt" || fail "--help >/dev/full said: $(cat "$work/err.txt")"
fi

# Without a display the program says what to do, in its own words and before anything
# freeglut would say, and ends with status 1: DISPLAY unset, and a display nobody serves,
# named by DISPLAY or by -display.
expect_no_display() { # the command
  local status=0
  "$@" >"$work/out.txt" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "$*: exit status $status: $(cat "$work/out.txt")"
  head -n 1 "$work/out.txt" | grep -q "^stratoscope: " || fail "$*: the first line is not the program's: $(cat "$work/out.txt")"
  for part in DISPLAY xvfb-run; do
    grep -qF "$part" "$work/out.txt" || fail "$*: the message does not mention $part: $(cat "$work/out.txt")"
  done
  ! grep -qi "freeglut" "$work/out.txt" || fail "$*: freeglut spoke: $(cat "$work/out.txt")"
}
expect_no_display env -u DISPLAY "$program"
expect_no_display env DISPLAY=:9999 "$program"
grep -qF "':9999'" "$work/out.txt" || fail "the message does not name the display tried: $(cat "$work/out.txt")"
expect_no_display env -u DISPLAY "$program" -display :9998
grep -qF "':9998'" "$work/out.txt" || fail "the message does not name -display's display: $(cat "$work/out.txt")"

# Each of GLUT's own options is taken, and the window opens as usual. -display is given
# the display with DISPLAY unset, so the window can only open through it.
check_opens() { # description, then the command
  local what=$1
  shift
  "$@" >"$work/out.txt" 2>&1 &
  pid=$!
  wait_for_window "$title" "$pid" "$work/out.txt" >/dev/null || fail "$what: the program's window did not come"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  pid=""
  for _ in $(seq 100); do window_open || break; sleep 0.05; done
}
check_opens "-display" env -u DISPLAY "$program" -display "$display"

# Arguments neither GLUT nor the program knows: each is named on standard error with a
# pointer at --help, and the window opens all the same. What GLUT takes is gone from the
# command line before the check, so only the rest is named.
for arguments in --geometry -geometery --bogus scene.json "-geometry 800x500 --bogus"; do
  # shellcheck disable=SC2086  # an option and its value are two arguments
  check_opens "$arguments" "$program" $arguments
  last=${arguments##* }
  grep -qF -- "'$last'" "$work/out.txt" || fail "$arguments: the message does not name $last: $(cat "$work/out.txt")"
  grep -qF -- "--help" "$work/out.txt" || fail "$arguments: the message does not point at --help"
  ! grep -qF -- "'800x500'" "$work/out.txt" || fail "$arguments: GLUT's -geometry value was named as unknown"
done
for option in -iconic -sync -gldebug "-geometry 640x400+10+10"; do
  # shellcheck disable=SC2086  # the option and its value are two arguments
  check_opens "$option" "$program" $option
done
echo "--help and -h print the usage; unknown arguments are named and ignored; GLUT's options open the window"
