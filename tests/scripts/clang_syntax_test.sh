#!/usr/bin/env bash
# Every translation unit of a GCC build through clang's front end as well, with the flags
# the build gives it and -Werror: what one compiler accepts and the other refuses (a
# lambda capturing a structured binding, a missing include that GCC's headers happen to
# bring in) fails here. Front end only: nothing is generated or linked, which makes it a
# small share of a clang build's time.
#   clang_syntax_test.sh BUILD_DIR
set -euo pipefail
build=$1
commands="$build/compile_commands.json"
[ -s "$commands" ] || { echo "FAIL: no $commands (CMAKE_EXPORT_COMPILE_COMMANDS)" >&2; exit 1; }
command -v clang++ >/dev/null || { echo "FAIL: clang++ is not installed (scripts/install-deps.sh test)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One shell command per unit and line: into its directory, then its compile command with
# clang++ in place of the compiler and the output left out.
jq -r '.[] | "cd " + (.directory | @sh) + " && " +
      (.command | sub("^[^ ]+"; "clang++") | sub(" -o [^ ]+"; "")) + " -fsyntax-only -Werror"' \
  "$commands" >"$work/units.txt"
units=$(wc -l <"$work/units.txt")
[ "$units" -gt 0 ] || { echo "FAIL: $commands lists no unit" >&2; exit 1; }

check_unit() { # number command
  bash -c "$2" >"$work/$1.txt" 2>&1 || echo "$1" >>"$work/failed"
}
export -f check_unit
export work
n=0
while IFS= read -r unit; do
  n=$((n + 1))
  printf '%s\0%s\0' "$n" "$unit"
done <"$work/units.txt" | xargs -0 -n 2 -P 2 bash -c 'check_unit "$@"' _

if [ -s "$work/failed" ]; then
  for k in $(sort -n "$work/failed"); do
    sed -n "${k}p" "$work/units.txt" >&2
    cat "$work/$k.txt" >&2
  done
  echo "FAIL: $(wc -l <"$work/failed") of $units units do not pass clang++ -fsyntax-only" >&2
  exit 1
fi
echo "$units units pass clang++ -fsyntax-only -Werror"
