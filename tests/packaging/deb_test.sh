#!/usr/bin/env bash
# CPack's .deb: named as Debian names packages, holding under /usr exactly what
# `cmake --install` puts in a prefix and the files only a Debian package has (its
# changelog, lintian's overrides), owned by root, the program hardened and stripped as
# Debian's own are, depending on the Debian package of every shared library the program
# links, and with nothing lintian finds but the missing copyright file.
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
mv "$work/root/usr/share/doc" "$work/root/usr/share/lintian" "$work"
check_installed_tree "$work/root/usr"
! dpkg-deb -c "$deb" | awk '{print $2}' | grep -v '^root/root$' || fail "files not owned by root"
program="$work/root/usr/bin/stratoscope"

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

# lintian at every level, pedantic and experimental ones too. It finds the missing
# copyright file alone: a copyright file states a licence, which the project has not
# chosen. Its other finding, a first changelog entry that closes no ITP bug, does not
# apply to a package that is not uploaded to Debian and is overridden in the package.
findings=$(lintian --display-info --pedantic --display-experimental --no-tag-display-limit "$deb" 2>"$work/lintian.txt") || true
[ -n "$findings" ] || fail "lintian reported nothing at all (did it run?): $(cat "$work/lintian.txt")"
[ "$findings" = "E: stratoscope: no-copyright-file" ] || fail "lintian: $findings"

# Depends names, for each library the program links, the package that ships it here:
# freeglut, GLU, GL and the C and C++ run-time libraries among them.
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
while read -r library; do
  path=$(ldd "$program" | awk -v l="$library" '$1 == l { print $3 }')
  [ -n "$path" ] || fail "ldd does not resolve $library"
  owner=$(package_of "$path")
  [ -n "$owner" ] || fail "no Debian package ships $library ($path)"
  depends_on "$(as_regex "$owner")" || fail "Depends lacks $owner, which ships $library: $depends"
  linked=$((linked + 1))
done < <(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
for package in 'libglut3\.12|freeglut3' 'libglu1-mesa' 'libgl1' 'libc6' 'libstdc\+\+6'; do
  depends_on "$package" || fail "Depends lacks $package: $depends"
done
echo "$(basename "$deb"): Depends: $depends ($linked linked libraries covered)"
