#!/usr/bin/env bash
# Makes Stratoscope's desktop icon from a real rendered block:
#   make-icon.sh
# The snapshot tool draws sedimentation then faulting in the Stripes mode without the cube
# frame; the white around the block is made transparent, the block is centred on a square
# and scaled down to every size in $sizes:
#   data/icons/hicolor/<N>x<N>/apps/stratoscope.png
# The scalable icon data/icons/hicolor/scalable/apps/stratoscope.svg is a 512-pixel
# rendering of the same square embedded in SVG as a PNG: the picture is raster, the SVG is
# only its scalable wrapper, so desktops that prefer SVG icons get the same block.
# The outputs are committed; run this again when the look of the block changes.
#
# Stops at the first step that fails (the snapshot tool's picture above all), with its
# message and status 1, before any icon is written.
#
# Uses an X display: $DISPLAY if set, else a virtual one started here (Xvfb).
# SNAPSHOT=path uses that snapshot tool instead of building build/stratoscope-snapshot;
# ICON_DIR=dir writes there instead of data/icons.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/x-display.sh
source scripts/lib/built-tool.sh

sizes=(16 24 32 48 64 128 256)
out=${ICON_DIR:-data/icons}
# Xvfb and ImageMagick come with the test packages.
bash scripts/install-deps.sh test
snapshot=${SNAPSHOT:-$(built_tool stratoscope-snapshot)}
use_x_display

work=$(mktemp -d)
trap 'rm -rf "$work"; stop_x_display' EXIT

# Rendered well above the largest size, so every size is a downscale. Sediment shows white
# bands in the Stripes mode, which may touch the outline, so the cut-out shape comes from
# the same view in the Solid mode, which covers exactly the same pixels and has no white.
for mode in solid stripes; do
  "$snapshot" --size 640x640 --trim --no-cube --sequence sedimentation,faulting --mode "$mode" \
    --png "$work/$mode.png" || { echo "make-icon.sh: stopped: the $mode picture could not be made" >&2; exit 1; }
done
[ "$(identify -format '%wx%h' "$work/solid.png")" = "$(identify -format '%wx%h' "$work/stripes.png")" ] ||
  { echo "the Solid and the Stripes picture differ in size" >&2; exit 1; }
convert "$work/solid.png" -alpha set -fill none -draw "color 0,0 floodfill" -alpha extract "$work/mask.png"
convert "$work/stripes.png" "$work/mask.png" -alpha off -compose CopyOpacity -composite -trim +repage \
  "$work/cut.png"
read -r width height < <(identify -format '%w %h\n' "$work/cut.png")
side=$(( (width > height ? width : height) * 105 / 100 ))
convert "$work/cut.png" -background none -gravity center -extent "${side}x${side}" "$work/square.png"

# -strip leaves out ImageMagick's time stamps, so an unchanged block gives unchanged files.
for n in "${sizes[@]}"; do
  dir="$out/hicolor/${n}x${n}/apps"
  mkdir -p "$dir"
  convert "$work/square.png" -resize "${n}x${n}" -strip "PNG32:$dir/stratoscope.png"
  echo "$dir/stratoscope.png"
done

convert "$work/square.png" -resize 512x512 -strip "PNG32:$work/512.png"
mkdir -p "$out/hicolor/scalable/apps"
svg="$out/hicolor/scalable/apps/stratoscope.svg"
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"'
  echo '     width="512" height="512" viewBox="0 0 512 512">'
  echo '  <title>Stratoscope</title>'
  echo '  <desc>A faulted block of layered rock, rendered by stratoscope-snapshot and embedded as PNG.</desc>'
  printf '  <image x="0" y="0" width="512" height="512" xlink:href="data:image/png;base64,'
  base64 -w 0 "$work/512.png"
  echo '"/>'
  echo '</svg>'
} >"$svg.tmp"
mv "$svg.tmp" "$svg"
echo "$svg"
