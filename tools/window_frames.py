#!/usr/bin/env python3
"""Frame times of the game in a window under Xvfb: for each map and window size, starts the game
at the home screen, lets the autopilot load the map and play, and prints the median and 95th
percentile of the match frames' wall times (and the median processor time of all the process's
threads, the software renderer's included, which the machine's other load disturbs less), the
median processor time of the main thread alone and the median wall time of the buffer swap (the
wait for the renderer's threads and the copy to the screen), the longest frame of the map load (from the click on the home
screen to one second into the match) and the peak resident memory.

    tools/window_frames.py build/app/hideout --maps 2,3 --sizes 2400x1080,1280x720 --runs 2

Runs alternate between sizes and maps, so drift on a shared machine falls on all of them; each
figure is the median over the runs. The machine's other load shows in absolute times: compare
figures of one call.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

MATCH_GRACE_FRAMES = 60  # the match's first second still counts as part of the load


def percentile(values, p):
    ordered = sorted(values)
    if not ordered:
        return float("nan")
    k = min(len(ordered) - 1, max(0, int(round(p / 100.0 * (len(ordered) - 1)))))
    return ordered[k]


def parse_log(path):
    """(match frame times, longest map-load frame, peak RSS in MiB, match frames' processor times,
    match frames' main-thread processor times, match frames' swap times) of one frame log."""
    frames, cpu, main, swap, peak = [], [], [], [], 0
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2 and parts[0] == "peak_rss_kib":
                peak = int(parts[1]) / 1024.0
            elif len(parts) >= 3:
                frames.append((float(parts[1]), parts[2]))
                cpu.append(float(parts[9]) if len(parts) >= 10 else float("nan"))
                main.append(float(parts[11]) if len(parts) >= 14 else float("nan"))
                swap.append(float(parts[13]) if len(parts) >= 14 else float("nan"))
    match, match_cpu, match_main, match_swap, load, in_load, grace = [], [], [], [], [], False, 0
    for (ms, phase), cpu_ms, main_ms, swap_ms in zip(frames, cpu, main, swap):
        if phase == "map-load":
            in_load = True
        if in_load:
            load.append(ms)
            if phase == "match":
                grace += 1
                if grace >= MATCH_GRACE_FRAMES:
                    in_load = False
            continue
        if phase == "match" and grace >= MATCH_GRACE_FRAMES:
            match.append(ms)
            match_cpu.append(cpu_ms)
            match_main.append(main_ms)
            match_swap.append(swap_ms)
    return match, (max(load) if load else float("nan")), peak, match_cpu, match_main, match_swap


def run_once(game, map_position, size, frames, quality, extra):
    w, h = size.split("x")
    tmp = tempfile.mkdtemp(prefix="window-frames-")
    try:
        log = os.path.join(tmp, "frames.log")
        cmd = ["xvfb-run", "-a", "-s", f"-screen 0 {w}x{h}x24", game, "--no-ads", "--quiet", "--autopilot",
               "--uncapped", "--map", str(map_position), "--size", size, "--frames", str(frames),
               "--frame-log", log, "--prefs", os.path.join(tmp, "progress.db"),
               "--events", os.path.join(tmp, "events.db"), "--seed", "1", "--quality", quality] + extra
        env = dict(os.environ, ALSOFT_DRIVERS="null", HOME=tmp, XDG_CACHE_HOME=os.path.join(tmp, "cache"))
        if os.environ.get("WINDOW_FRAMES_CACHE"):
            env["XDG_CACHE_HOME"] = os.environ["WINDOW_FRAMES_CACHE"]
        done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0 or not os.path.exists(log):
            sys.exit(f"window_frames: {' '.join(cmd)} failed ({done.returncode}):\n{done.stderr[-2000:]}")
        return parse_log(log)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("game", help="the game executable (build/app/hideout)")
    ap.add_argument("--maps", default="2,4,6", help="map positions, comma-separated")
    ap.add_argument("--sizes", default="2400x1080,1280x720", help="window sizes, comma-separated")
    ap.add_argument("--frames", type=int, default=1500, help="frames per run (the load takes about 700)")
    ap.add_argument("--runs", type=int, default=1, help="runs per map and size")
    ap.add_argument("--quality", default="high", choices=["low", "high"])
    ap.add_argument("extra", nargs="*", help="more options for the game (after --)")
    a = ap.parse_args()
    maps = [int(m) for m in a.maps.split(",")]
    sizes = a.sizes.split(",")
    results = {(m, s): [] for m in maps for s in sizes}
    for r in range(a.runs):
        order = [(m, s) for m in maps for s in sizes]
        if r % 2:
            order.reverse()
        for key in order:
            results[key].append(run_once(a.game, key[0], key[1], a.frames, a.quality, a.extra))
    print(f"{'map':>4} {'size':>10} {'median ms':>10} {'p95 ms':>8} {'FPS':>6} {'cpu ms':>7} {'main ms':>8} "
          f"{'swap ms':>8} {'load max ms':>12} {'peak MiB':>9}")
    for (m, s), runs in results.items():
        med = statistics.median(statistics.median(r[0]) for r in runs if r[0])
        p95 = statistics.median(percentile(r[0], 95) for r in runs if r[0])
        load = statistics.median(r[1] for r in runs)
        peak = max(r[2] for r in runs)
        cpu, main, swap = (statistics.median(statistics.median(r[i]) for r in runs if r[i]) for i in (3, 4, 5))
        print(f"{m:>4} {s:>10} {med:>10.2f} {p95:>8.2f} {1000.0 / med:>6.1f} {cpu:>7.2f} {main:>8.2f} {swap:>8.2f} "
              f"{load:>12.1f} {peak:>9.1f}")


if __name__ == "__main__":
    main()
