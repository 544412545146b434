#!/usr/bin/env bash
# The Debian package as a technician gets it, on this machine:
#  1. builds it (make package);
#  2. installs it with apt-get, then installs it again over itself;
#  3. runs the installed programs as an ordinary user (created for the test when missing):
#     pagerctl --version, show, write on the simulated board; pagerprog with a table file
#     under Xvfb (its window names the file), and File > Save right after start-up, which
#     writes default.tbl into the user's data folder;
#  4. runs the package's checks (the ctest tests labelled "package") and checks the
#     installed desktop entries, metainfo and man pages the same way;
#  5. purges the package and checks that nothing it installed is left.
# The package is purged at the end whatever happens, and a user the test created removed.
# Needs root, or sudo, for apt-get.
#
#   scripts/test-package.sh [build-folder]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
user=pagerprog-ci
started=$SECONDS

say() { echo "test-package: $*"; }
fail() {
  echo "test-package: FAILED: $*" >&2
  exit 1
}
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
installed() {
  dpkg-query -W -f='${Status}' pagerprog 2>/dev/null | grep -qv "not-installed"
}

work=""
created_user=0
cleanup() {
  set +e
  if installed; then
    say "purging the package"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q pagerprog >/dev/null
  fi
  [ "$created_user" -eq 1 ] && as_root userdel --remove "$user" >/dev/null 2>&1
  [ -n "$work" ] && as_root rm -rf "$work"
}
trap cleanup EXIT

# ----- 1. Build
say "building the package"
rm -f "$build"/pagerprog_*.deb
cmake --build "$build" --target package >"$build/package.log" 2>&1 ||
  { cat "$build/package.log"; fail "make package"; }
debs=("$build"/pagerprog_*_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "make package made no pagerprog_<version>_<arch>.deb"
deb="$(realpath "${debs[0]}")"
version="$(dpkg-deb -f "$deb" Version)"
[ "$(basename "$deb")" = "pagerprog_${version}_$(dpkg-deb -f "$deb" Architecture).deb" ] ||
  fail "$deb is not named pagerprog_<version>_<arch>.deb"
say "built $(basename "$deb")"

# ----- 2. Install, then again over itself
if installed; then
  say "pagerprog is installed on this machine already: purging it first"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q pagerprog >/dev/null
fi
say "installing it"
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" \
  >"$build/package-install.log" 2>&1 || { cat "$build/package-install.log"; fail "apt-get install"; }
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --reinstall "$deb" \
  >>"$build/package-install.log" 2>&1 ||
  { cat "$build/package-install.log"; fail "apt-get install over itself"; }
[ "$(dpkg-query -W -f='${Status} ${Version}' pagerprog)" = "install ok installed $version" ] ||
  fail "dpkg does not show pagerprog $version installed"
mapfile -t package_files < <(dpkg-query -L pagerprog)
for file in /usr/bin/pagerprog /usr/bin/pagerprog-usb /usr/bin/pagerctl \
  /usr/bin/pagerprog-usb-board /usr/share/applications/pagerprog.desktop \
  /usr/share/applications/pagerprog-usb.desktop /usr/share/doc/pagerprog/copyright \
  /usr/share/doc/pagerprog/troubleshooting.md /usr/lib/udev/rules.d/60-pagerprog.rules \
  /usr/lib/modules-load.d/pagerprog.conf /usr/share/mime/packages/pagerprog.xml \
  /usr/share/icons/hicolor/scalable/apps/pagerprog.svg \
  /usr/share/icons/hicolor/48x48/apps/pagerprog.png; do
  [ -f "$file" ] || fail "the package did not install $file"
done
# The triggers of shared-mime-info and desktop-file-utils took the table files' type in:
# a file manager now opens *.tbl with pagerprog.
grep -qx 'application/x-pagerprog-table:\*\.tbl' /usr/share/mime/globs ||
  fail "the MIME database does not know *.tbl"
if [ -f /usr/share/applications/mimeinfo.cache ]; then
  grep -q '^application/x-pagerprog-table=.*pagerprog\.desktop' \
    /usr/share/applications/mimeinfo.cache || fail "no desktop entry opens application/x-pagerprog-table"
fi

# ----- 3. The installed programs, as an ordinary user
if ! id "$user" >/dev/null 2>&1; then
  as_root useradd --create-home --shell /bin/bash "$user"
  created_user=1
fi
home="$(getent passwd "$user" | cut -d: -f6)"
[ "$(id -u "$user")" -ne 0 ] || fail "$user is root"
work="$(mktemp -d /tmp/pagerprog-package.XXXXXX)"
mkdir -p "$work/runtime"
chmod 755 "$work"
chmod 700 "$work/runtime"
as_root chown -R "$user" "$work"
data="$home/.local/share/pagerprog"
as_root rm -rf "$data"  # from an earlier run of this test
# The user's own login environment, without anything of the caller's.
as_user() {
  local run=(runuser -u "$user" --)
  [ "$(id -u)" -eq 0 ] || run=(sudo -u "$user" --)
  "${run[@]}" env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin \
    LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime" "$@"
}

say "running the installed programs as $user ($(as_user id))"
[ "$(as_user pagerctl --version)" = "pagerctl $version" ] || fail "pagerctl --version"
table="$work/site 7.tbl"
as_user env PAGERPROG_FAKE_CLOCK=1 pagerctl read "$table" --simulate >/dev/null 2>"$work/read.err" ||
  fail "pagerctl read --simulate: $(cat "$work/read.err")"
as_user pagerctl show "$table" >"$work/show.out" || fail "pagerctl show"
grep -q '^txtFreq  *"15300000"' "$work/show.out" || fail "pagerctl show: $(cat "$work/show.out")"
as_user env PAGERPROG_FAKE_CLOCK=1 pagerctl write "$table" --simulate 2>"$work/write.err" ||
  fail "pagerctl write --simulate: $(cat "$work/write.err")"
grep -qx "Write Success!" "$work/write.err" || fail "pagerctl write: $(cat "$work/write.err")"

# The window, on a display of its own. The window with FILE must name it in its caption;
# the one without must write default.tbl into the user's data folder on Ctrl+S.
cat >"$work/gui.sh" <<'GUI'
#!/bin/bash
set -u
table="$1" data="$2"
pid=""
fail() {
  echo "$*" >&2
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  exit 1
}
stop() {
  kill "$pid"
  wait "$pid" 2>/dev/null
  pid=""
}
window_named() {  # the first window whose caption holds $1, waited for up to 30 s
  local id
  for _ in $(seq 150); do
    id="$(xdotool search --name "$1" 2>/dev/null | head -n 1)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
pagerprog --simulate "$table" &
pid=$!
id="$(window_named "site 7")" || fail "no window with the table file in its caption"
caption="$(xdotool getwindowname "$id")"
[[ "$caption" == *"[$table]"* ]] || fail "caption without the file: $caption"
echo "window with FILE: $caption"
stop

pagerprog --simulate &
pid=$!
id="$(window_named "Veltrano_NB")" || fail "no window"
sleep 1
xdotool windowfocus --sync "$id" key --clearmodifiers ctrl+s
for _ in $(seq 100); do
  [ -f "$data/default.tbl" ] && break
  sleep 0.2
done
[ "$(stat -c %s "$data/default.tbl" 2>/dev/null)" = 78 ] || fail "File > Save wrote no default.tbl in $data"
sleep 0.5
caption="$(xdotool getwindowname "$id")"
[[ "$caption" == *"[$data/default.tbl]"* ]] || fail "caption after Save: $caption"
echo "File > Save after start-up: $caption"
stop
exit 0
GUI
chmod 755 "$work/gui.sh"
as_user xvfb-run -a -s "-screen 0 1280x1024x24" "$work/gui.sh" "$table" "$data" ||
  fail "the installed pagerprog under Xvfb"
[ "$(stat -c %U "$data/default.tbl")" = "$user" ] || fail "default.tbl does not belong to $user"

# ----- 4. The checks
say "checking the package"
ctest --test-dir "$build" -L package --output-on-failure -j2 >"$build/package-checks.log" 2>&1 ||
  { cat "$build/package-checks.log"; fail "the package checks (ctest -L package)"; }
grep "tests passed" "$build/package-checks.log" | sed 's/^/  ctest -L package: /'
packaging/check.sh desktop /usr/share/applications/pagerprog.desktop \
  /usr/share/applications/pagerprog-usb.desktop
metainfo="$(printf '%s\n' "${package_files[@]}" | grep '^/usr/share/metainfo/.*\.metainfo\.xml$')"
packaging/check.sh metainfo "$metainfo"
packaging/check.sh man /usr/share/man/man1/pagerprog.1.gz /usr/share/man/man1/pagerprog-usb.1.gz \
  /usr/share/man/man1/pagerctl.1.gz /usr/share/man/man1/pagerprog-usb-board.1.gz >/dev/null

# ----- 5. Purge; nothing of it may be left
say "purging it"
as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q pagerprog >"$build/package-purge.log" 2>&1 ||
  { cat "$build/package-purge.log"; fail "apt-get purge"; }
! installed || fail "dpkg still knows pagerprog after the purge: $(dpkg-query -W -f='${Status}' pagerprog)"
for path in "${package_files[@]}"; do
  [ "$path" = "/." ] && continue
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    # A folder may stay when another package has it too or something else lives in it.
    if [ -z "$(ls -A "$path")" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
      fail "the purge left the empty folder $path"
    fi
  elif [ -e "$path" ] || [ -L "$path" ]; then
    fail "the purge left $path"
  fi
done
[ ! -e /usr/share/doc/pagerprog ] || fail "the purge left /usr/share/doc/pagerprog"
say "passed in $((SECONDS - started)) s: built, installed twice, run as $user, checked, purged clean"
