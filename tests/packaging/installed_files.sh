# Sourced by the packaging tests: what an installation of Stratoscope must hold, and the
# checks of those files that do not depend on how they got there.
#   check_installed_tree ROOT SITE    ROOT is the prefix (usr/ for the .deb, once unpacked),
#                                     SITE the browser edition's site the build made

# Every file the installation holds, relative to the prefix; nothing else belongs there.
icon_sizes=(16 24 32 48 64 128 256)
programs=(stratoscope stratoscope-sheet stratoscope-snapshot)
expected_files() { # site
  local program
  for program in "${programs[@]}"; do
    echo "bin/$program"
    echo "share/man/man1/$program.1.gz"
  done
  echo share/applications/stratoscope.desktop
  for n in "${icon_sizes[@]}"; do echo "share/icons/hicolor/${n}x${n}/apps/stratoscope.png"; done
  echo share/icons/hicolor/scalable/apps/stratoscope.svg
  echo share/doc/stratoscope/copyright
  for code in en es fr de pt; do echo "share/stratoscope/texts/$code.json"; done
  (cd "$1" && find . -type f | sed 's|^\./|share/stratoscope/web/|')
}
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }

# The alpha of the top left pixel and of the middle one, each 0 to 1: "0 1" for a picture
# that is clear at its corner and opaque in its middle.
corner_and_middle_alpha() { # picture (- reads standard input)
  convert "$1" -alpha on -format '%[fx:p{0,0}.a] %[fx:p{int(w/2),int(h/2)}.a]' info:
}

check_installed_tree() {
  local root=$1 site=$2 f program
  [ -f "$site/index.html" ] && [ -f "$site/stratoscope_model.wasm" ] || fail "no site built in $site"
  diff <(expected_files "$site" | sort) <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >&2 ||
    fail "the installed files differ from the list above (< missing, > unexpected)"
  for program in "${programs[@]}"; do
    [ -x "$root/bin/$program" ] || fail "bin/$program is not executable"
    ! ldd "$root/bin/$program" | grep -q 'not found' || fail "unresolved libraries: $(ldd "$root/bin/$program")"
  done
  # The site as the build made it and the web tests tested it, ready to copy to a server.
  diff -r "$site" "$root/share/stratoscope/web" >&2 || fail "the installed site differs from $site"

  # The licence: the MIT licence of LICENSE, in Debian's machine-readable form.
  local copyright="$root/share/doc/stratoscope/copyright"
  head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not machine-readable: $(head -n 1 "$copyright")"
  diff <(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE") \
       <(sed -n '/^License: Expat$/,/^$/p' "$copyright" | sed -n '/Permission is hereby granted/,/^$/p' |
         sed '/^$/d; s/^ //; s/^\.$//') >&2 ||
    fail "the copyright file's Expat text is not the LICENSE file's"
  grep -q '^Copyright: .*Stratoscope developers' "$copyright" || fail "the copyright file does not name the project's holders"

  # The menu entry: desktop-file-validate finds nothing in it, not even a hint; it names
  # one main category, Education, so menus list the program once (Geology, an additional
  # category, places it within); and it names the installed program and an installed icon.
  local entry="$root/share/applications/stratoscope.desktop" report
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
  [ -z "$report" ] || fail "desktop-file-validate: $report"
  grep -qx 'Name=Stratoscope' "$entry" || fail "the entry is not named Stratoscope"
  grep -qx 'Type=Application' "$entry" || fail "the entry is not an application"
  local categories main
  categories=";$(sed -n 's/^Categories=//p' "$entry")"
  main=$(tr ';' '\n' <<<"$categories" |
    grep -xE 'AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility' |
    paste -sd, -)
  [ "$main" = Education ] || fail "main categories: \"$main\", not Education alone ($categories)"
  [[ $categories == *";Geology;"* ]] || fail "Categories lacks Geology: $categories"
  [ "$(sed -n 's/^Exec=//p' "$entry")" = stratoscope ] || fail "Exec is not the installed program"
  [ "$(sed -n 's/^Icon=//p' "$entry")" = stratoscope ] || fail "Icon is not the installed icon's name"

  # Each bitmap icon is a PNG of exactly the size its directory names, and shows the block
  # (opaque in the middle) on a transparent ground (a clear corner). The SVG icon draws the
  # same way, at any size, with the SVG library desktops load icons with.
  local n
  for n in "${icon_sizes[@]}"; do
    f="$root/share/icons/hicolor/${n}x${n}/apps/stratoscope.png"
    [ "$(identify -format '%m %wx%h' "$f")" = "PNG ${n}x${n}" ] || fail "$f: $(identify "$f")"
    [ "$(corner_and_middle_alpha "$f")" = "0 1" ] || fail "$f is not an opaque block on a clear ground"
  done
  local svg="$root/share/icons/hicolor/scalable/apps/stratoscope.svg" drawn
  drawn=$(rsvg-convert -w 40 -h 40 "$svg" | identify -format '%m %wx%h' -) || fail "rsvg-convert cannot draw $svg"
  [ "$drawn" = "PNG 40x40" ] || fail "the SVG icon draws as: $drawn"
  [ "$(rsvg-convert -w 40 -h 40 "$svg" | corner_and_middle_alpha -)" = "0 1" ] ||
    fail "the SVG icon is not an opaque block on a clear ground"

  # Each program's man page: compressed, free of groff warnings, and about that program.
  local page warnings
  for program in "${programs[@]}"; do
    page="$root/share/man/man1/$program.1.gz"
    gzip -t "$page" || fail "the man page of $program is not gzip"
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "groff warns about the man page of $program: $warnings"
    zcat "$page" | grep -q "^\\.TH ${program^^} 1 " || fail "the man page is not $program(1)"
    zcat "$page" | grep -q "^$program \\\\- " || fail "the man page has no NAME line for $program"
  done
}

# Runs each installed program as a teacher would, from ROOT (the prefix): the program's
# usage, a picture and a 3-D model from the snapshot tool, a worksheet with its key from
# the sheet tool. Needs an X display for the tools.
run_installed_tools() { # root work
  local root=$1 work=$2
  "$root/bin/stratoscope" --help >"$work/usage.txt" || fail "the installed program's --help failed"
  grep -q 'man stratoscope' "$work/usage.txt" || fail "the installed program's usage: $(cat "$work/usage.txt")"
  "$root/bin/stratoscope-snapshot" -s s,f --mode stripes --png "$work/block.png" --glb "$work/block.glb" \
    >"$work/snapshot.txt" 2>&1 || fail "the installed snapshot tool: $(cat "$work/snapshot.txt")"
  [ "$(identify -format '%m %wx%h' "$work/block.png")" = "PNG 1024x680" ] ||
    fail "the installed snapshot tool's picture: $(identify "$work/block.png")"
  [ "$(head -c 4 "$work/block.glb")" = glTF ] || fail "the installed snapshot tool wrote no glTF model"
  "$root/bin/stratoscope-sheet" --tests 3,7 -o "$work/sheet.pdf" --key "$work/key.pdf" \
    >"$work/sheet.txt" 2>&1 || fail "the installed sheet tool: $(cat "$work/sheet.txt")"
  pdftotext "$work/sheet.pdf" - | grep -q 'Reading the rocks' || fail "the installed sheet tool's sheet has no title"
  pdftotext "$work/key.pdf" - | grep -qi 'key' || fail "the installed sheet tool's key: $(pdftotext "$work/key.pdf" - | head -5)"
  # Its words in another language, from the installed tables.
  "$root/bin/stratoscope-sheet" --language es --tests 3 -o "$work/es.pdf" >"$work/es.txt" 2>&1 ||
    fail "the installed sheet tool in Spanish: $(cat "$work/es.txt")"
  pdftotext "$work/es.pdf" - | grep -q 'Leer las rocas' || fail "the installed sheet tool's Spanish sheet has no Spanish title"
}
