#!/usr/bin/env bash
# Installs what the build needs on Debian 12, only what is missing. Safe to run again.
# Another install (a freshly booted desktop's automatic updates) holding the package
# manager's lock is waited for. Exit status: 0 everything is there; 2 an unknown option;
# 3 packages are missing and only root can install them (the command to run is printed);
# 4 the package manager stayed locked too long; otherwise apt-get's own status.
set -euo pipefail

# How long to wait for another install to finish, and how often to look (seconds).
lock_wait="${OWIE_SETUP_LOCK_WAIT:-1200}"
lock_poll="${OWIE_SETUP_LOCK_POLL:-5}"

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
    # The Debian package's check (scripts/package-check.sh): lintian, and a screen for the
    # installed game.
    --with-package) packages+=(lintian xvfb xauth) ;;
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
    *)
      echo "setup.sh: unknown option $option (known: --with-xvfb --with-package --with-web --with-fuzz --with-tidy)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0
# Each package once, in the order first named.
declare -A named=()
wanted=()
for p in "${missing[@]}"; do
  [ -n "${named[$p]:-}" ] || wanted+=("$p")
  named[$p]=1
done

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo > /dev/null; then
    # A Debian installed with a root password has no sudo: root can install them.
    echo "setup.sh: these Debian packages are missing: ${wanted[*]}" >&2
    echo "Install them as root (su asks for root's password), then run this again:" >&2
    echo "  su -c 'apt-get install --no-install-recommends ${wanted[*]}'" >&2
    exit 3
  fi
  sudo=(sudo)
fi

# apt_get ARGS...: apt-get, tried again while another package manager holds the lock.
apt_get() {
  local errors waited=0 status
  errors="$(mktemp)"
  while :; do
    status=0
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" 2> "$errors" || status=$?
    if [ "$status" -eq 0 ] ||
       ! grep -Eq 'Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock' "$errors"; then
      cat "$errors" >&2
      rm -f "$errors"
      return "$status"
    fi
    if [ "$waited" = 0 ]; then
      local holder
      holder="$(grep -o 'held by process [0-9]* ([^)]*)' "$errors" | head -1 || true)"
      echo "Waiting for another install to finish${holder:+ (the lock is $holder)}..."
    fi
    if awk -v w="$waited" -v max="$lock_wait" 'BEGIN { exit !(w >= max) }'; then
      cat "$errors" >&2
      rm -f "$errors"
      echo "setup.sh: the package manager stayed locked for ${lock_wait} s; run this again when the other install is done" >&2
      exit 4
    fi
    sleep "$lock_poll"
    waited="$(awk -v w="$waited" -v p="$lock_poll" 'BEGIN { print w + p }')"
  done
}

echo "Installing: ${wanted[*]}"
apt_get update -q
apt_get install -y -q --no-install-recommends "${wanted[@]}"
