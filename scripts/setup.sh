#!/usr/bin/env bash
# Installs what the build needs on Debian 12, only what is missing. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-quicksand
  # The benchmark scripts read their figures with python3; appstreamcli and
  # desktop-file-validate check the installed metainfo and menu entry; dpkg-dev reads the
  # Debian package's library dependencies.
  python3 appstream desktop-file-utils dpkg-dev
)
# Rendering checks and screenshots without a screen.
if [ "${1:-}" = "--with-xvfb" ]; then packages+=(xvfb xauth); fi
# The libFuzzer harnesses (scripts/fuzz.sh): Debian's clang and its fuzzer runtime.
if [ "${1:-}" = "--with-fuzz" ]; then packages+=(clang libclang-rt-14-dev); fi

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
