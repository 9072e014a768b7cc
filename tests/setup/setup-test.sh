#!/usr/bin/env bash
# scripts/setup.sh against the machines a newcomer may have, with stand-ins on PATH for id,
# sudo, dpkg-query and apt-get (nothing is installed): no sudo, sudo, a package manager
# locked by another install for a while and for too long, and nothing missing.
#   tests/setup/setup-test.sh
set -uo pipefail
setup="$(cd "$(dirname "$0")/../.." && pwd)/scripts/setup.sh"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
passed=0 failed=0
check() {
  if eval "$2"; then
    passed=$((passed + 1)); echo "ok: $1"
  else
    failed=$((failed + 1)); echo "FAILED: $1"; sed 's/^/  | /' "$tmp/out"
  fi
}

# A PATH of the real tools the script needs and the stand-ins, without any real sudo.
bin="$tmp/bin"
mkdir -p "$bin"
for tool in bash env grep sed awk cat rm mktemp sleep head true; do
  ln -s "$(type -P "$tool")" "$bin/$tool"
done
# The stand-ins read the test's state from files: who we are, what is installed, the lock.
cat > "$bin/id" <<EOF
#!/bin/bash
cat "$tmp/uid"
EOF
cat > "$bin/dpkg-query" <<EOF
#!/bin/bash
grep -qx "\${@: -1}" "$tmp/installed" && echo "install ok installed"
EOF
# apt-get fails as the real one does while the lock file is held, and notes what it was asked.
cat > "$bin/apt-get" <<EOF
#!/bin/bash
if ! flock -n "$tmp/lock" true; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
  echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
  exit 100
fi
echo "\$*" >> "$tmp/apt-calls"
EOF
ln -s "$(type -P flock)" "$bin/flock"
chmod +x "$bin"/*
with_sudo="$tmp/with-sudo"
mkdir -p "$with_sudo"
cat > "$with_sudo/sudo" <<EOF
#!/bin/bash
echo "sudo \$*" >> "$tmp/sudo-calls"
"\$@"
EOF
chmod +x "$with_sudo/sudo"

# run UID [PATH-EXTRA]: setup.sh with only the base packages' first half installed.
run() {
  echo "$1" > "$tmp/uid"
  rm -f "$tmp/apt-calls" "$tmp/sudo-calls"
  local start=$SECONDS
  env -i PATH="${2:+$2:}$bin" OWIE_SETUP_LOCK_POLL=0.2 OWIE_SETUP_LOCK_WAIT="${LOCK_WAIT:-30}" \
    bash "$setup" > "$tmp/out" 2>&1
  status=$?
  took=$((SECONDS - start))
}
printf '%s\n' build-essential cmake pkg-config nlohmann-json3-dev libgtest-dev libgmock-dev \
  libbenchmark-dev > "$tmp/installed"
rest="libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libzstd-dev fonts-quicksand python3 appstream desktop-file-utils dpkg-dev"

run 1000
check "without sudo, not root: exit 3 and nothing tried" '[ "$status" -eq 3 ] && [ ! -e "$tmp/apt-calls" ]'
check "without sudo: the one command for root, with exactly the missing packages" \
  "grep -qxF \"  su -c 'apt-get install --no-install-recommends $rest'\" \"\$tmp/out\""

run 1000 "$with_sudo"
check "with sudo: apt-get through sudo, update then install of the missing packages" \
  '[ "$status" -eq 0 ] && grep -q "^sudo env DEBIAN_FRONTEND=noninteractive apt-get update" "$tmp/sudo-calls" &&
   [ "$(tail -1 "$tmp/apt-calls")" = "install -y -q --no-install-recommends $rest" ]'

# Another install holds the lock for two seconds.
flock "$tmp/lock" sleep 2 &
holder=$!
sleep 0.2
run 0
wait "$holder"
check "a held lock is waited for, then everything installs" \
  '[ "$status" -eq 0 ] && [ "$took" -ge 1 ] && grep -q "^Waiting for another install to finish (the lock is held by process 4242 (unattended-upgr))" "$tmp/out" &&
   [ "$(grep -c "Waiting" "$tmp/out")" -eq 1 ] && [ "$(wc -l < "$tmp/apt-calls")" -eq 2 ]'

flock "$tmp/lock" sleep 3 &
holder=$!
sleep 0.2
LOCK_WAIT=1 run 0
check "a lock held longer than the wait: exit 4, saying so, nothing installed" \
  '[ "$status" -eq 4 ] && [ "$took" -lt 3 ] && grep -q "stayed locked for 1 s" "$tmp/out" && [ ! -e "$tmp/apt-calls" ]'
wait "$holder"

printf '%s\n' $rest >> "$tmp/installed"
run 1000
check "nothing missing: nothing to do, even without sudo" '[ "$status" -eq 0 ] && [ ! -s "$tmp/out" ] && [ ! -e "$tmp/apt-calls" ]'

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
