#!/usr/bin/env bash
# Installs what the build needs on Debian 12, only what is missing. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libzstd-dev fonts-quicksand
  # The benchmark scripts read their figures with python3; appstreamcli and
  # desktop-file-validate check the installed metainfo and menu entry; dpkg-dev reads the
  # Debian package's library dependencies.
  python3 appstream desktop-file-utils dpkg-dev
)
for option in "$@"; do
  case "$option" in
    # Rendering checks and screenshots without a screen.
    --with-xvfb) packages+=(xvfb xauth) ;;
    # The browser build, its native clang check and the browser test: Emscripten (offline, with
    # Debian's node modules), clang, Chromium and node's package manager for playwright-core.
    # A node that comes with its own npm needs no Debian npm (they would conflict).
    --with-web)
      packages+=(emscripten clang chromium nodejs xvfb xauth)
      command -v npm > /dev/null || packages+=(npm)
      ;;
    # The libFuzzer harnesses (scripts/fuzz.sh): Debian's clang and its fuzzer runtime.
    --with-fuzz) packages+=(clang libclang-rt-14-dev) ;;
    # scripts/tidy.sh and the thread-sanitizer preset.
    --with-tidy) packages+=(clang-tidy clang libclang-rt-14-dev) ;;
    *) echo "setup.sh: unknown option $option (known: --with-xvfb --with-web --with-fuzz --with-tidy)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
