#!/usr/bin/env bash
# The window figures under Xvfb, each against the floor (floor_bench: a bare SDL2 program that
# opens the same window with the same renderer choice, shows one picture and quits), in one run:
#   start:   launch (the steady clock just before the process is spawned) to the first frame
#            presented, from the normal start; median of several starts of each, taken in turn
#   memory:  peak resident memory while the bot plays a treatment (the largest over the
#            patients), against the floor's
#   frames:  the game's own frame times (update, drawing and presenting; not the wait for the
#            next frame's turn) over a whole bot treatment of every patient, popups and
#            mini-games included; the treatment's first frame, which draws its art for the first
#            time, is shown apart. Art made ahead on the cache's own threads is not frame time;
#            what frames spend rasterising and uploading is.
# Goals: start at most 1.0 times the floor, memory at most 1.2 times, no frame over 16.7 ms.
# The renderer is SDL's own choice, as a player gets it (set SDL_RENDER_DRIVER to choose).
# Exits non-zero when a treatment fails or a goal is missed.
# Usage: bench/desktop.sh [BUILD_DIR] [PATIENTS]   e.g. bench/desktop.sh build/release "0 3"
set -euo pipefail
build="${1:-build/release}"
patients="${2:-0 1 2 3 4 5 6 7}"
here="$(cd "$(dirname "$0")" && pwd)"
xvfb-run -a -s "-screen 0 1280x1024x24" python3 - "$build" "$here/../content" "$patients" <<'PY'
import json, os, re, statistics, subprocess, sys, tempfile, time

build, content, patients = sys.argv[1], sys.argv[2], [int(p) for p in sys.argv[3].split()]
game = os.path.join(build, "app", "owie-clinic")
floor = os.path.join(build, "bench", "floor_bench")
work = tempfile.mkdtemp()
starts = 7

window = None  # the game's window size, which the floor opens too

def launch(cmd):
    """Runs cmd; returns (launch time in steady-clock ms, stdout)."""
    global window
    t0 = time.monotonic_ns() / 1e6
    run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.stderr.write(run.stderr[-3000:])
        raise SystemExit(f"{cmd[0]} failed with {run.returncode}")
    found = re.search(r"Window open: .*game area (\d+)x(\d+)", run.stderr)
    if found and window is None: window = found.groups()
    return t0, run.stdout

def game_stats(args):
    stats = os.path.join(work, "stats.json")
    prefs = os.path.join(work, "prefs.json")
    for f in (stats, prefs):
        if os.path.exists(f): os.remove(f)
    t0, _ = launch([game, "--prefs", prefs, "--stats", stats] + args)
    return t0, json.load(open(stats))

def pct(values, p):
    v = sorted(values)
    return v[min(len(v) - 1, int(len(v) * p / 100))]

game_start, floor_start, floor_rss = [], [], []
for _ in range(starts):
    t0, s = game_stats(["--frames", "2"])
    first = min(f["monotonicMs"] for f in s["firstFrame"].values())
    game_start.append(first - t0)
    t0, out = launch([floor, os.path.join(content, "art", "SplashDecor.svg")] + list(window or ()))
    f = json.loads(out)
    floor_start.append(f["firstFrameMonotonicMs"] - t0)
    floor_rss.append(f["peakResidentKb"])

work_ms, first_ms, rss, art = [], [], [], 0
worst = (0, None)
for p in patients:
    _, s = game_stats(["--scene", "Level", "--patient", str(p), "--seed", str(3 + p), "--autoplay"])
    frames = s["frames"]["Level"]["workMs"]
    first_ms.append(frames[0])
    work_ms += frames[1:]
    rss.append(s["peakResidentKb"])
    art += s["art"]["rasterised"]
    if max(frames[1:]) > worst[0]: worst = (max(frames[1:]), p)
    print(f"patient {p}: {len(frames)} frames, median {statistics.median(frames):.1f} ms, "
          f"99th percentile {pct(frames, 99):.1f} ms, slowest {max(frames[1:]):.1f} ms "
          f"(first frame {frames[0]:.0f} ms), {sum(1 for w in frames[1:] if w > 16.7)} over 16.7 ms, "
          f"{s['art']['rasterised']} art textures ({s['art']['rasterMs']:.0f} ms of it in frames), "
          f"peak {s['peakResidentKb'] / 1024:.0f} MiB", flush=True)

gs, fs = statistics.median(game_start), statistics.median(floor_start)
gm, fm = max(rss) / 1024, statistics.median(floor_rss) / 1024
over = sum(1 for w in work_ms if w > 16.7)
print(f"window: {'x'.join(window) if window else 'unknown'} (the game's, which the floor opens too)")
print(f"start to first frame: game {gs:.0f} ms, floor {fs:.0f} ms: {gs / fs:.2f} times (goal 1.0; "
      f"median of {starts}, game {min(game_start):.0f}-{max(game_start):.0f}, floor {min(floor_start):.0f}-{max(floor_start):.0f})")
print(f"peak memory: game {gm:.0f} MiB playing a treatment, floor {fm:.0f} MiB: {gm / fm:.2f} times (goal 1.2)")
print(f"frames of {len(patients)} treatments: {len(work_ms)} frames, median {statistics.median(work_ms):.1f} ms, "
      f"99th percentile {pct(work_ms, 99):.1f} ms, 99.9th {pct(work_ms, 99.9):.1f} ms, slowest {worst[0]:.1f} ms "
      f"(patient {worst[1]}), {over} over 16.7 ms (goal 0); first frames {min(first_ms):.0f}-{max(first_ms):.0f} ms; "
      f"{art} art textures in all")
load = os.getloadavg()
print(f"machine: {os.cpu_count()} cores, load average {load[0]:.1f} / {load[1]:.1f} / {load[2]:.1f} at the end")
ok = gs <= fs and gm <= 1.2 * fm and over == 0
sys.exit(0 if ok else 1)
PY
