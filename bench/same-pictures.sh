#!/usr/bin/env bash
# Whether two builds draw the same pictures: both players run the same scenes and bot games in
# a window under Xvfb with fixed frames, take screenshots at the same moments, and every pair
# is compared pixel for pixel, at each window size of SHAPES (default: the window's own size;
# e.g. SHAPES="own 1200x540 480x1000"). Prints one line per picture and fails when any differ.
# Usage: [SHAPES=...] bench/same-pictures.sh BEFORE_BUILD AFTER_BUILD [OUT_DIR]
set -euo pipefail
before="$1"
after="$2"
out="${3:-$(mktemp -d)}"
mkdir -p "$out/before" "$out/after"

# name and arguments of each run; the screenshots are taken at the seconds listed.
runs=(
  "start|--seed 4|0.3 0.75 2 4 5"
  "journey|--autoplay --seed 4|6 9 12 15 20 25 30 40 50 60 70 80 90 100"
  "select|--scene CharacterSelect --seed 2|0.5 1.5 3"
  "loading|--scene Loading|0.5 1.5"
)
for p in 0 3 5; do
  runs+=("level$p|--scene Level --patient $p --seed $((3 + p)) --autoplay|1 3 6 10 15 20 25 30 40 50 60 70")
done

shoot() {
  local build="$1" dir="$2" name="$3" args="$4" times="$5" shots=()
  [ "$shape" = own ] || args="$args --window $shape"
  name="$name-$shape"
  for t in $times; do shots+=(--screenshot "$dir/$name@$t.png@$t"); done
  # shellcheck disable=SC2086
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/app/owie-clinic" --fixed-frames --quiet \
    --prefs "$dir/$name.prefs.json" $args "${shots[@]}" > "$dir/$name.log" 2>&1 || true
}

for shape in ${SHAPES:-own}; do
  for run in "${runs[@]}"; do
    IFS='|' read -r name args times <<< "$run"
    shoot "$before" "$out/before" "$name" "$args" "$times" &
    shoot "$after" "$out/after" "$name" "$args" "$times" &
    wait
  done
done

python3 - "$out" <<'PY'
import os, struct, sys, zlib

def pixels(path):
    """The RGB(A) bytes of an 8-bit, non-interlaced PNG, rows unfiltered."""
    data = open(path, 'rb').read()
    pos, idat, width, height, kind = 8, b'', 0, 0, 0
    while pos < len(data):
        size, tag = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if tag == b'IHDR':
            width, height, depth, kind, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or interlace:
                raise SystemExit(f'{path}: only 8-bit, non-interlaced PNGs')
        elif tag == b'IDAT':
            idat += body
        pos += 12 + size
    step = {2: 3, 6: 4}[kind]
    raw, row = zlib.decompress(idat), width * step
    out, prev = bytearray(), bytearray(row)
    for y in range(height):
        line = raw[y * (row + 1):(y + 1) * (row + 1)]
        f, cur = line[0], bytearray(line[1:])
        for x in range(row):
            a = cur[x - step] if x >= step else 0
            b, c = prev[x], prev[x - step] if x >= step else 0
            if f == 1: cur[x] = (cur[x] + a) & 255
            elif f == 2: cur[x] = (cur[x] + b) & 255
            elif f == 3: cur[x] = (cur[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[x] = (cur[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += cur
        prev = cur
    return width, height, step, bytes(out)

out = sys.argv[1]
names = sorted(n for n in os.listdir(os.path.join(out, 'before')) if n.endswith('.png'))
differ = missing = 0
for name in names:
    a, b = os.path.join(out, 'before', name), os.path.join(out, 'after', name)
    if not os.path.exists(b):
        print(f'{name}: no picture after'); missing += 1; continue
    if open(a, 'rb').read() == open(b, 'rb').read():
        print(f'{name}: same'); continue
    wa, ha, sa, pa = pixels(a)
    wb, hb, sb, pb = pixels(b)
    if (wa, ha, sa) != (wb, hb, sb):
        print(f'{name}: {wa}x{ha} before, {wb}x{hb} after'); differ += 1; continue
    bad = sum(1 for i in range(0, len(pa), sa) if pa[i:i + sa] != pb[i:i + sa])
    print(f'{name}: {"same" if bad == 0 else f"{bad} pixels differ"}')
    differ += bad > 0
print(f'{len(names)} pictures, {differ} differ, {missing} missing after (in {out})')
sys.exit(1 if differ or missing or not names else 0)
PY
