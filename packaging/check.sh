#!/usr/bin/env bash
# The checks of the package's files, run as tests (label "package"):
#   check.sh desktop FILE.desktop...      desktop-file-validate prints nothing
#   check.sh metainfo FILE.metainfo.xml [BUILD]
#                                         appstreamcli validate --no-net passes; with the build
#                                         folder, so does validate-tree on what it installs
#   check.sh man PAGE.1.gz...             man shows each page without a warning, with a NAME line
#   check.sh mime MIME.xml DESKTOP TYPE   the MIME type takes *.tbl, the desktop entry opens it
#   check.sh lintian CPackConfig.cmake    builds the .deb afresh; lintian finds no error or warning
set -euo pipefail

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

check="$1"
shift
case "$check" in
  desktop)
    out="$(desktop-file-validate "$@" 2>&1)" || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate printed:
$out"
    echo "desktop-file-validate: clean ($*)"
    ;;
  metainfo)
    appstreamcli validate --no-net "$1"
    if [ $# -gt 1 ]; then
      # In its place beside the desktop entries and icons it names.
      tmp="$(mktemp -d)"
      trap 'rm -rf "$tmp"' EXIT
      DESTDIR="$tmp" cmake --install "$2" >"$tmp.log" 2>&1 || fail "cmake --install: $(cat "$tmp.log")"
      rm -f "$tmp.log"
      appstreamcli validate-tree --no-net "$tmp"
    fi
    ;;
  man)
    for page in "$@"; do
      warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)" || fail "man -l $page"
      [ -z "$warnings" ] || fail "man -l $page warns:
$warnings"
      lexgrog "$page" || fail "$page has no NAME line that whatis can read"
    done
    ;;
  mime)
    xml="$1" desktop="$2" type="$3"
    tmp="$(mktemp -d)"
    trap 'rm -rf "$tmp"' EXIT
    mkdir -p "$tmp/mime/packages"
    cp "$xml" "$tmp/mime/packages/pagerprog.xml"
    out="$(update-mime-database "$tmp/mime" 2>&1)" || fail "update-mime-database refused $xml: $out"
    grep -qx "50:$type:\*\.tbl" "$tmp/mime/globs2" || fail "*.tbl is not $type:
$(cat "$tmp/mime/globs2")"
    grep -qx "MimeType=\(.*;\)\?$type;.*" "$desktop" || fail "$desktop does not open $type"
    echo "$type: *.tbl, opened by $(basename "$desktop")"
    ;;
  lintian)
    config="$1"
    tmp="$(mktemp -d)"
    trap 'rm -rf "$tmp"' EXIT
    cpack -G DEB --config "$config" -B "$tmp" >"$tmp/cpack.log" 2>&1 ||
      fail "cpack: $(cat "$tmp/cpack.log")"
    debs=("$tmp"/*.deb)
    [ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
    echo "lintian $(basename "${debs[0]}")"
    lintian --fail-on error,warning --display-info "${debs[0]}"
    echo "lintian: no error, no warning"
    ;;
  *)
    fail "unknown check $check"
    ;;
esac
