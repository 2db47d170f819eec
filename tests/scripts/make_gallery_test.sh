#!/usr/bin/env bash
# make-gallery.sh for one group: its 16 pictures and its page, captions naming the
# processes of each picture in time order, and nothing of any other group touched.
#   make_gallery_test.sh PATH_TO_SNAPSHOT_TOOL
set -euo pipefail
snapshot=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

gallery="$work/gallery"
mkdir -p "$gallery"
echo "another group's page" >"$gallery/sedimentation.md"
echo "another group's picture" >"$gallery/erosion.png"
echo "the index" >"$gallery/README.md"

GALLERY_DIR="$gallery" SNAPSHOT="$snapshot" bash "$here/scripts/make-gallery.sh" faulting >/dev/null

page="$gallery/faulting.md"
[ -f "$page" ] || fail "no faulting.md"
[ "$(grep -c '^## ' "$page")" -eq 16 ] || fail "faulting.md does not caption 16 pictures"
[ "$(ls "$gallery"/faulting*.png | wc -l)" -eq 16 ] || fail "not 16 faulting pictures"

declare -A seen
while read -r caption; do
  caption=${caption#\#\# }
  [[ $caption == Faulting* ]] || fail "caption '$caption' does not begin with Faulting"
  stem=$(tr 'A-Z' 'a-z' <<<"$caption" | sed 's/, /-/g')
  [ -z "${seen[$stem]:-}" ] || fail "caption '$caption' twice"
  seen[$stem]=1
  grep -qF "![$caption]($stem.png)" "$page" || fail "caption '$caption' is not on picture $stem.png"
  [ "$(head -c 8 "$gallery/$stem.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "$stem.png is not a PNG"
done < <(grep '^## ' "$page")

# Every process once at most, and each picture's processes all different.
for stem in "${!seen[@]}"; do
  [ "$(tr '-' '\n' <<<"$stem" | sort | uniq -d)" = "" ] || fail "$stem repeats a process"
done

[ "$(cat "$gallery/sedimentation.md")" = "another group's page" ] || fail "touched sedimentation.md"
[ "$(cat "$gallery/erosion.png")" = "another group's picture" ] || fail "touched erosion.png"
[ "$(cat "$gallery/README.md")" = "the index" ] || fail "touched the index"
[ ! -e "$gallery/empty.png" ] || fail "a group run drew the empty scene"
[ "$(ls "$gallery" | wc -l)" -eq $((16 + 1 + 3)) ] || fail "unexpected files: $(ls "$gallery")"

if GALLERY_DIR="$gallery" SNAPSHOT="$snapshot" bash "$here/scripts/make-gallery.sh" lava 2>/dev/null; then
  fail "an unknown group was accepted"
fi
echo "faulting: 16 pictures captioned, other groups untouched"
