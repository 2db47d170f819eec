#!/usr/bin/env bash
# The gallery and icon scripts stop when the snapshot tool cannot write a picture: status
# 1, the reason told, no page or icon written. The pictures cannot be written because a
# file size limit of 2 KiB ends every PNG in the middle (a full disk, without mounting
# one); its signal is ignored, so the write fails with EFBIG as a full disk's with ENOSPC.
#   picture_scripts_stop_test.sh PATH_TO_SNAPSHOT_TOOL
set -euo pipefail
snapshot=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs a script with the limit; prints its status, keeps its messages in $work/errors.
limited() {
  local status=0
  (trap '' XFSZ; ulimit -f 2; exec "$@") >/dev/null 2>"$work/errors" || status=$?
  echo "$status"
}

mkdir -p "$work/gallery" "$work/icons"
status=$(limited env GALLERY_DIR="$work/gallery" SNAPSHOT="$snapshot" bash "$here/scripts/make-gallery.sh" faulting)
[ "$status" -eq 1 ] || fail "make-gallery.sh ended with status $status on a picture it could not write"
grep -qF -- "--png: cannot write '$work/gallery/faulting.png': File too large" "$work/errors" ||
  fail "make-gallery.sh did not pass on the tool's reason: $(cat "$work/errors")"
grep -q "make-gallery.sh: stopped" "$work/errors" || fail "make-gallery.sh did not say it stopped"
[ -z "$(ls -A "$work/gallery")" ] || fail "make-gallery.sh left files: $(ls -A "$work/gallery")"

status=$(limited env ICON_DIR="$work/icons" SNAPSHOT="$snapshot" bash "$here/scripts/make-icon.sh")
[ "$status" -eq 1 ] || fail "make-icon.sh ended with status $status on a picture it could not write"
grep -q "File too large" "$work/errors" || fail "make-icon.sh did not pass on the tool's reason: $(cat "$work/errors")"
grep -q "make-icon.sh: stopped" "$work/errors" || fail "make-icon.sh did not say it stopped"
[ -z "$(ls -A "$work/icons")" ] || fail "make-icon.sh wrote icons: $(ls -A "$work/icons")"
echo "both picture scripts stop on a picture the tool cannot write"
