#!/usr/bin/env bash
# Renders the scenes of one group, or of all, into docs/gallery with the snapshot tool:
#   make-gallery.sh [sedimentation|erosion|faulting|volcano]
# A group is every sequence that begins with that process: 16 pictures
# docs/gallery/<processes joined by ->.png in the Solid mode and the start-up view, and
# the page docs/gallery/<group>.md that shows them captioned by their processes in time
# order. A group run writes only that group's files. Without an argument all four groups
# are made, plus the empty scene (empty.png) and the index page README.md.
#
# Stops at the first picture the snapshot tool cannot write, with its message and status
# 1; the pictures written before it stay, the group's page is not written.
#
# Uses an X display: $DISPLAY if set, else a virtual one started here (Xvfb).
# SNAPSHOT=path uses that snapshot tool instead of building build/stratoscope-snapshot;
# GALLERY_DIR=dir writes there instead of docs/gallery.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/x-display.sh
source scripts/lib/built-tool.sh

groups=(sedimentation erosion faulting volcano)
case "${1:-all}" in
  all) wanted=("${groups[@]}") ;;
  sedimentation|erosion|faulting|volcano) wanted=("$1") ;;
  *) echo "usage: $0 [sedimentation|erosion|faulting|volcano]" >&2; exit 2 ;;
esac

out=${GALLERY_DIR:-docs/gallery}
# Xvfb comes with the test packages.
bash scripts/install-deps.sh test
snapshot=${SNAPSHOT:-$(built_tool stratoscope-snapshot)}

use_x_display
page=""
trap '[ -z "$page" ] || rm -f "$page.tmp"; stop_x_display' EXIT

mkdir -p "$out"
name_of=([1]=sedimentation [2]=erosion [3]=faulting [4]=volcano)
label_of=([1]=Sedimentation [2]=Erosion [3]=Faulting [4]=Volcano)

# The 16 sequences that begin with process $1, one per line as codes: the process alone,
# then for each second process the pair and its continuations, as the recipes list them.
sequences_of() {
  local p=$1 q r s
  echo "$p"
  for q in 1 2 3 4; do
    [ "$q" = "$p" ] && continue
    echo "$p $q"
    local rest=()
    for r in 1 2 3 4; do [ "$r" != "$p" ] && [ "$r" != "$q" ] && rest+=("$r"); done
    r=${rest[0]} s=${rest[1]}
    echo "$p $q $r"
    echo "$p $q $r $s"
    echo "$p $q $s"
    echo "$p $q $s $r"
  done
}

# "sedimentation" -> "sedimentation", "volcano" -> "a volcano", as a title reads.
title_of() { [ "$1" = volcano ] && echo "a volcano" || echo "$1"; }

render() { # file sequence-codes...
  local file=$1 list
  shift
  list=$(IFS=,; echo "$*")
  "$snapshot" --size 640x425 --trim ${list:+--sequence "$list"} --png "$file" ||
    { echo "make-gallery.sh: stopped: $file could not be made" >&2; exit 1; }
}

for group in "${wanted[@]}"; do
  for code in 1 2 3 4; do [ "${name_of[$code]}" = "$group" ] && first=$code; done
  page="$out/$group.md"
  {
    echo "# Scenes that begin with $(title_of "$group")"
    echo
    echo "Solid display mode, start-up view. Made by \`bash scripts/make-gallery.sh ${group}\`."
  } >"$page.tmp"
  while read -r -a codes; do
    names=() labels=()
    for c in "${codes[@]}"; do names+=("${name_of[$c]}"); labels+=("${label_of[$c]}"); done
    file=$(IFS=-; echo "${names[*]}").png
    caption=$(printf '%s, ' "${labels[@]}")
    caption=${caption%, }
    render "$out/$file" "${codes[@]}"
    printf '\n## %s\n\n![%s](%s)\n' "$caption" "$caption" "$file" >>"$page.tmp"
  done < <(sequences_of "$first")
  mv "$page.tmp" "$page"
  echo "$page"
done

if [ "${1:-all}" = all ]; then
  render "$out/empty.png"
  {
    echo "# Gallery"
    echo
    echo "Every scene in the Solid display mode and the start-up view, by the process that"
    echo "comes first. Made by \`bash scripts/make-gallery.sh\`."
    echo
    echo "- No process: the base block alone"
    echo
    echo "  ![No process](empty.png)"
    echo
    for group in "${groups[@]}"; do echo "- [Scenes that begin with $(title_of "$group")](${group}.md)"; done
  } >"$out/README.md"
  echo "$out/README.md"
fi
