#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail

PACKAGES=(
  make build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev
  libfmt-dev libcli11-dev libcpp-httplib-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libpng-dev
  fonts-wqy-microhei fontconfig
  clang libclang-rt-14-dev  # the fuzz targets: clang with libFuzzer and its sanitizer runtimes
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "setup: these packages are missing and this user is not root and has no sudo:" >&2
    echo "setup:   ${missing[*]}" >&2
    echo "setup: install them as root (apt-get install ${missing[*]}) and run again." >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
