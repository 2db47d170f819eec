#!/usr/bin/env bash
# make-icon.sh: every hicolor size as a square PNG of the block on a clear ground with no
# clear holes in the block, an SVG that carries the same picture, and the same bytes on a
# second run, so committed icons change only when the block does.
#   make_icon_test.sh PATH_TO_SNAPSHOT_TOOL
set -euo pipefail
snapshot=$1
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/installed_files.sh"
[ -n "${DISPLAY:-}" ] || fail "needs an X display (DISPLAY)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for run in first second; do
  ICON_DIR="$work/$run" SNAPSHOT="$snapshot" bash "$repo/scripts/make-icon.sh" >/dev/null ||
    fail "make-icon.sh failed"
done
icons="$work/first/hicolor"

made=$(cd "$icons" && find . -type f | sed 's|^\./||' | sort)
wanted=$(for n in "${icon_sizes[@]}"; do echo "${n}x${n}/apps/stratoscope.png"; done
         echo scalable/apps/stratoscope.svg)
[ "$made" = "$(sort <<<"$wanted")" ] || fail "made $(tr '\n' ' ' <<<"$made")"
diff -r "$work/first" "$work/second" >/dev/null || fail "a second run made different files"

for n in "${icon_sizes[@]}"; do
  png="$icons/${n}x${n}/apps/stratoscope.png"
  [ "$(identify -format '%m %wx%h' "$png")" = "PNG ${n}x${n}" ] || fail "$png: $(identify "$png")"
  [ "$(corner_and_middle_alpha "$png")" = "0 1" ] || fail "$n: not an opaque block on a clear ground"
done

# Clear pixels inside the block would be holes cut where the block is white. Filling the
# alpha from the corner leaves exactly those as the only clear ones.
big="$icons/256x256/apps/stratoscope.png"
holes=$(convert "$big" -alpha extract -threshold 0 -fill white -draw "color 0,0 floodfill" \
  -format '%[fx:int(w*h*(1-mean)+0.5)]' info:)
[ "$holes" -eq 0 ] || fail "$holes clear pixels inside the block"
# ... and the block is a picture, not a flat shape: the Stripes mode draws many tones.
tones=$(convert "$big" -alpha off -format %k info:)
[ "$tones" -ge 32 ] || fail "only $tones colours in the 256-pixel icon"

# The SVG embeds one PNG; drawn at 256 pixels it is the 256-pixel icon, up to resampling.
svg="$icons/scalable/apps/stratoscope.svg"
[ "$(grep -o 'data:image/png;base64,' "$svg" | wc -l)" -eq 1 ] || fail "the SVG does not embed one PNG"
rsvg-convert -w 256 -h 256 "$svg" -o "$work/svg256.png" || fail "rsvg-convert cannot draw the SVG"
difference=$(compare -metric RMSE "$work/svg256.png" "$big" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
awk -v d="$difference" 'BEGIN { exit !(d < 0.05) }' || fail "the SVG differs from the 256-pixel icon: $difference"
echo "icons: ${icon_sizes[*]} and SVG, deterministic, block without holes, $tones colours"
