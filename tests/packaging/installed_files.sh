# Sourced by the packaging tests: what an installation of Stratoscope must hold, and the
# checks of those files that do not depend on how they got there.
#   check_installed_tree ROOT    ROOT is the prefix (usr/ for the .deb, once unpacked)

# Every file the installation holds, relative to the prefix; nothing else belongs there.
icon_sizes=(16 24 32 48 64 128 256)
expected_files() {
  echo bin/stratoscope
  echo share/applications/stratoscope.desktop
  for n in "${icon_sizes[@]}"; do echo "share/icons/hicolor/${n}x${n}/apps/stratoscope.png"; done
  echo share/icons/hicolor/scalable/apps/stratoscope.svg
  echo share/man/man1/stratoscope.1.gz
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# The alpha of the top left pixel and of the middle one, each 0 to 1: "0 1" for a picture
# that is clear at its corner and opaque in its middle.
corner_and_middle_alpha() { # picture (- reads standard input)
  convert "$1" -alpha on -format '%[fx:p{0,0}.a] %[fx:p{int(w/2),int(h/2)}.a]' info:
}

check_installed_tree() {
  local root=$1 f
  diff <(expected_files | sort) <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >&2 ||
    fail "the installed files differ from the list above (< missing, > unexpected)"
  [ -x "$root/bin/stratoscope" ] || fail "bin/stratoscope is not executable"
  ! ldd "$root/bin/stratoscope" | grep -q 'not found' || fail "unresolved libraries: $(ldd "$root/bin/stratoscope")"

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

  # The man page: compressed, free of groff warnings, and about the program.
  local page="$root/share/man/man1/stratoscope.1.gz" warnings
  gzip -t "$page" || fail "the man page is not gzip"
  warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "groff warns about the man page: $warnings"
  zcat "$page" | grep -q '^\.TH STRATOSCOPE 1 ' || fail "the man page is not stratoscope(1)"
  zcat "$page" | grep -q '^stratoscope \\- ' || fail "the man page has no NAME line for stratoscope"
}
