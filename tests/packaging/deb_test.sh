#!/usr/bin/env bash
# CPack's .deb: named as Debian names packages, holding under /usr exactly what
# `cmake --install` puts in a prefix and the files only a Debian package has (its
# changelog, lintian's overrides), owned by root, the programs hardened and stripped as
# Debian's own are and running from the unpacked tree, depending on the Debian package of
# every shared library they link and on the fonts, and with nothing lintian finds that is
# not overridden with its reason. Needs an X display for the tools.
#   deb_test.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(dirname "$0")
source "$here/installed_files.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.txt" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.txt")"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || fail "no CPACK_PACKAGE_VERSION in CPackConfig.cmake"
deb="$work/out/stratoscope_${version}-1_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = stratoscope ] || fail "Package: $(field Package)"
[ "$(field Version)" = "${version}-1" ] || fail "Version: $(field Version)"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# A one-line summary, then the long description, each of its lines indented by exactly one
# space (two would make package managers show it verbatim, unwrapped).
description=$(field Description)
summary=$(head -n 1 <<<"$description")
[ -n "$summary" ] && [ "$(wc -l <<<"$description")" -ge 3 ] || fail "Description: $description"
! tail -n +2 <<<"$description" | grep -vq '^ [^ ]' || fail "Description lines not indented by one space: $description"
! tail -n +2 <<<"$description" | grep -qF "$summary" || fail "Description repeats its summary: $description"

# Unpacked, the package is the installed tree under usr/, owned by root.
# dpkg-deb -c lists what a teacher gets: the programs, their man pages, the site and the
# copyright file.
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in usr/bin/stratoscope usr/bin/stratoscope-sheet usr/bin/stratoscope-snapshot \
         usr/share/man/man1/stratoscope-sheet.1.gz usr/share/man/man1/stratoscope-snapshot.1.gz \
         usr/share/stratoscope/web/index.html usr/share/stratoscope/web/stratoscope_model.wasm \
         usr/share/doc/stratoscope/copyright; do
  grep -qx "\./$f" <<<"$listing" || fail "dpkg-deb -c does not list $f"
done
dpkg-deb -x "$deb" "$work/root"
[ "$(cd "$work/root" && find . -mindepth 1 -maxdepth 1)" = ./usr ] || fail "files outside /usr"
# The files only the package has are checked here and set aside for the installed tree's
# checks.
changelog="$work/root/usr/share/doc/stratoscope/changelog.Debian.gz"
[ -f "$changelog" ] || fail "no usr/share/doc/stratoscope/changelog.Debian.gz"
[ "$(zcat "$changelog" | dpkg-parsechangelog -l- -SVersion)" = "${version}-1" ] ||
  fail "the changelog's newest entry is not ${version}-1: $(zcat "$changelog" | head -n 1)"
overrides="$work/root/usr/share/lintian/overrides/stratoscope"
[ -f "$overrides" ] || fail "no usr/share/lintian/overrides/stratoscope"
mv "$changelog" "$work/root/usr/share/lintian" "$work"
check_installed_tree "$work/root/usr" "$build/web/site"
run_installed_tools "$work/root/usr" "$work"
! dpkg-deb -c "$deb" | awk '{print $2}' | grep -v '^root/root$' || fail "files not owned by root"
for program in "${programs[@]/#/$work/root/usr/bin/}"; do
# Stripped as dh_strip strips (symbols, .comment, .note), and hardened as Debian's build
# flags make it: a position-independent executable, relocations read-only and bound at
# start-up, the stack protector and fortified functions in use.
file "$program" | grep -q ', stripped' || fail "the program is not stripped: $(file "$program")"
sections=$(readelf -SW "$program")
! grep -qE '\.comment|\.note |\.symtab' <<<"$sections" || fail "sections left by strip: $sections"
dynamic=$(readelf -dW "$program")
grep -q '(FLAGS_1).*NOW.*PIE\|(FLAGS_1).*PIE.*NOW' <<<"$dynamic" ||
  fail "not a PIE bound at start-up: $(grep FLAGS <<<"$dynamic")"
readelf -lW "$program" | grep -q GNU_RELRO || fail "no read-only relocations (GNU_RELRO)"
imports=$(readelf --dyn-syms -W "$program")
grep -q '__stack_chk_fail' <<<"$imports" || fail "no stack protector (__stack_chk_fail)"
grep -qE '__[a-z_]+_chk@' <<<"$imports" || fail "no fortified functions (__*_chk)"
done

# lintian at every level, pedantic and experimental ones too, finds nothing that is not
# overridden in the package with its reason: a first changelog entry that closes no ITP
# bug (the package is not uploaded to Debian), the site's page taken for documentation,
# and words lintian's string scan makes of pieces of the sheet's texts that the compiler
# inlines. That last one comes and goes as the texts change, so it may go unused; the two
# others must be applied (shown with --show-overrides), so an empty report cannot pass for
# a clean one.
findings=$(lintian --display-info --pedantic --display-experimental --show-overrides \
  --tag-display-limit 0 "$deb" 2>"$work/lintian.txt") || fail "lintian failed: $findings $(cat "$work/lintian.txt")"
for tag in initial-upload-closes-no-bugs package-contains-documentation-outside-usr-share-doc; do
  grep -q "^O: stratoscope: $tag " <<<"$findings" ||
    fail "lintian did not apply the override of $tag (did it run?): $findings $(cat "$work/lintian.txt")"
done
# What is left besides the overrides, their comments (N:) and that one's going unused is a
# finding.
left=$(grep -vE '^(O|N): |^N:$|^$|^I: stratoscope: unused-override spelling-error-in-binary ' <<<"$findings" || true)
[ -z "$left" ] || fail "lintian: $left"

# Depends names, for each library the programs link, the package that ships it here:
# freeglut, GLU, GL, cairo and the C and C++ run-time libraries among them; and the fonts.
depends=$(field Depends)
# Whether Depends names a package matching the extended regular expression $1, alone or
# as one of alternatives.
depends_on() { grep -qE "(^|, | \\| )($1)( |,|$)" <<<"$depends"; }
as_regex() { sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$1"; }
# The package that ships a library file. dpkg knows each file by the path its package
# gives, which after the /usr merge may be the /lib or the /usr/lib spelling.
package_of() {
  local real candidate
  real=$(readlink -f "$1")
  for candidate in "$1" "$real" "${real#/usr}" "/usr${1#/usr}"; do
    dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1 | grep . && return 0
  done
  return 0
}
linked=0
for program in "${programs[@]/#/$work/root/usr/bin/}"; do
while read -r library; do
  path=$(ldd "$program" | awk -v l="$library" '$1 == l { print $3 }')
  [ -n "$path" ] || fail "ldd does not resolve $library"
  owner=$(package_of "$path")
  [ -n "$owner" ] || fail "no Debian package ships $library ($path)"
  depends_on "$(as_regex "$owner")" || fail "Depends lacks $owner, which ships $library: $depends"
  linked=$((linked + 1))
done < <(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
done
for package in 'libglut3\.12|freeglut3' 'libglu1-mesa' 'libgl1' 'libcairo2' 'libc6' 'libstdc\+\+6' \
               'fonts-dejavu-core'; do
  depends_on "$package" || fail "Depends lacks $package: $depends"
done
echo "$(basename "$deb"): Depends: $depends ($linked linked libraries covered)"
