#!/usr/bin/env bash
# Builds the Qt-free core for 64-bit Windows (mingw-w64, linked statically) and runs its
# test programs under wine, on the real Win32 registry of a temporary wine prefix, without
# a display. Exits non-zero when a required test program does not build or any test fails.
#
#   scripts/test-windows.sh [build-folder]      (default: build-win)
#
# The registry and image tests must build; the other core layers' tests run when they
# cross-build and are reported as skipped otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-win}"

required=(test_image test_registry)
optional=(test_codecs test_link test_usb test_editor test_setup test_pocsag)

wine_bin="$(command -v wine64 || true)"
[ -n "$wine_bin" ] || { [ -x /usr/lib/wine/wine64 ] && wine_bin=/usr/lib/wine/wine64; }
[ -n "$wine_bin" ] || wine_bin="$(command -v wine || true)"
if [ -z "$wine_bin" ]; then
  echo "test-windows: wine is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
wineserver_bin="$(dirname "$wine_bin")/wineserver"
[ -x "$wineserver_bin" ] || wineserver_bin="$(command -v wineserver || echo true)"

cmake --no-warn-unused-cli -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DPAGERPROG_CORE_ONLY=ON -DPAGERPROG_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

known_targets="$(cmake --build "$build" --target help)"
has_target() { grep -q "^$1: " <<<"$known_targets"; }

cmake --build "$build" --target "${required[@]}"
programs=("${required[@]}")
for t in "${optional[@]}"; do
  has_target "$t" || continue
  if cmake --build "$build" --target "$t" >"$build/$t.build.log" 2>&1; then
    programs+=("$t")
  else
    echo "test-windows: SKIPPED $t, it does not cross-build (see $build/$t.build.log)" >&2
  fi
done

# A private prefix; no display, no Mono or Gecko installers, no crash dialogs.
scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  "$wineserver_bin" -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

start=$SECONDS
timeout 300 "$wine_bin" wineboot -i >/dev/null 2>&1
timeout 120 "$wine_bin" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD \
  /d 0 /f >/dev/null 2>&1
echo "test-windows: wine prefix ready in $((SECONDS - start)) s"

failed=()
for t in "${programs[@]}"; do
  exe="$(find "$build" -name "$t.exe" -type f | head -n 1)"
  echo "test-windows: running $t.exe"
  if ! timeout 600 "$wine_bin" "$exe" --gtest_brief=1; then
    failed+=("$t")
  fi
done
"$wineserver_bin" -w || true

if [ ${#failed[@]} -ne 0 ]; then
  echo "test-windows: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "test-windows: all passed (${programs[*]})"
