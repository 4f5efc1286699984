#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# --web also installs the browser build's toolchain (emscripten) and a deb-src entry for the
# archive already in use, so scripts/web_deps.sh can fetch the libraries' Debian sources.
set -euo pipefail
WEB=0
if [ "${1:-}" = "--web" ]; then WEB=1; fi

PACKAGES=(
  make build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev
  libfmt-dev libcli11-dev libcpp-httplib-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libpng-dev
  libpq-dev postgresql
  nodejs chromium curl
  fonts-wqy-microhei fontconfig
  clang libclang-rt-14-dev  # the fuzz targets: clang with libFuzzer and its sanitizer runtimes
)
if [ "$WEB" = 1 ]; then
  # emcc and the sources' own build tools (SQLite's amalgamation is generated with tclsh).
  PACKAGES+=(emscripten dpkg-dev tcl python3 python3-fonttools)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# apt-get source needs the source side of the same archive and suites, signed by the same key.
SRC_LIST=/etc/apt/sources.list.d/webline-deb-src.sources
NEED_UPDATE=0
if [ "$WEB" = 1 ] && ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ "$(id -u)" -ne 0 ] && [ -z "$SUDO" ]; then
    echo "setup: the web build needs a deb-src entry; add one as root (see $0)" >&2
    exit 1
  fi
  echo "setup: adding the deb-src entries for the web build's library sources ($SRC_LIST)"
  src=/etc/apt/sources.list.d/debian.sources
  [ -f "$src" ] || { echo "setup: $src not found; add a deb-src entry by hand" >&2; exit 1; }
  sed 's/^Types: deb$/Types: deb-src/' "$src" | $SUDO tee "$SRC_LIST" >/dev/null
  NEED_UPDATE=1
fi

if [ ${#missing[@]} -gt 0 ] || [ "$NEED_UPDATE" = 1 ]; then
  if [ ${#missing[@]} -gt 0 ]; then echo "setup: installing ${missing[*]}"; fi
  if [ ${#missing[@]} -gt 0 ] && [ "$(id -u)" -ne 0 ] && [ -z "$SUDO" ]; then
    echo "setup: these packages are missing and this user is not root and has no sudo:" >&2
    echo "setup:   ${missing[*]}" >&2
    echo "setup: install them as root (apt-get install ${missing[*]}) and run again." >&2
    exit 1
  fi
  $SUDO apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"; fi
fi

# npm comes with some builds of nodejs and as its own package with Debian's.
if ! command -v npm >/dev/null 2>&1; then
  $SUDO apt-get install -y -qq --no-install-recommends npm
fi
# The browser tests' driver, from the npm registry at the version the lock file names.
BROWSER_TESTS="$(dirname "$0")/../tests/browser"
if [ ! -d "$BROWSER_TESTS/node_modules/puppeteer-core" ]; then
  (cd "$BROWSER_TESTS" && npm ci --no-audit --no-fund --loglevel=error) ||
    echo "setup: warning: npm could not install the browser tests' packages; those tests will be skipped" >&2
fi
