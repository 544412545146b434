#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the GUI need.
# Safe to run again: only missing packages are installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-serialport-dev libgl-dev fonts-liberation
  libsqlite3-dev nlohmann-json3-dev libcli11-dev
  xvfb xauth xdotool
  # The POCSAG test pages are checked by a receiver we did not write.
  multimon-ng
  # The Debian package: its dependencies (dpkg-shlibdeps), the icon's PNGs (rsvg-convert),
  # and its checks (desktop-file-validate, appstreamcli, lintian, man, update-mime-database).
  dpkg-dev librsvg2-bin desktop-file-utils appstream lintian man-db shared-mime-info
  g++-mingw-w64-x86-64-win32 g++-mingw-w64-x86-64-posix wine64
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
