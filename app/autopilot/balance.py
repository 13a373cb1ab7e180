#!/usr/bin/env python3
"""Balancing report: plays seeded headless matches per map and team and prints, for each, the
autopilot's win rate, the mean and longest match durations and the videos it took (totals by purpose).

  app/autopilot/balance.py BUILD/app/hideout [--matches 100] [--first-seed 1] [--maps 1,3,4]
                           [--teams hider,seeker] [--jobs 3] [--resources DIR]

Each match runs in its own process (seed = match number) from a progress file whose first-match
tutorial is already done, so every match is an ordinary one and a crash costs one match only.
The seed of every match that neither won nor lost goes to standard error, for replaying it.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile


def play(exe, env, base_prefs, workdir, map_position, team, seed):
    prefs = os.path.join(workdir, f"p-{map_position}-{team}-{seed}.db")
    shutil.copy(base_prefs, prefs)
    cmd = [exe, "--headless", "--quiet", "--prefs", prefs, "--map", str(map_position), "--team", team,
           "--matches", "1", "--seed", str(seed)]
    try:
        out = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=900).stdout
    except subprocess.TimeoutExpired:
        out = ""
    finally:
        os.remove(prefs)
    for line in out.splitlines():
        try:
            record = json.loads(line)
        except ValueError:
            continue
        if "result" in record:
            return record
    return {"map_position": map_position, "team": team, "result": "crash", "seconds": 0}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("--matches", type=int, default=100)
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--maps", default="1,2,3,4,5,6")
    ap.add_argument("--teams", default="hider,seeker")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--resources")
    args = ap.parse_args()
    env = dict(os.environ)
    if args.resources:
        env["HIDEOUT_RESOURCES"] = args.resources
    workdir = tempfile.mkdtemp(prefix="hideout-balance-")
    base = os.path.join(workdir, "base.db")
    # One throw-away match finishes the tutorial in the base progress file.
    subprocess.run([args.exe, "--headless", "--quiet", "--prefs", base, "--map", "1", "--matches", "1", "--seed", "0"],
                   env=env, capture_output=True, timeout=900)
    maps = [int(m) for m in args.maps.split(",")]
    teams = args.teams.split(",")
    jobs = [(m, t, s) for m in maps for t in teams for s in range(args.first_seed, args.first_seed + args.matches)]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(play, args.exe, env, base, workdir, m, t, s): (m, t, s) for m, t, s in jobs}
        for f in concurrent.futures.as_completed(futures):
            m, t, s = futures[f]
            record = f.result()
            if record["result"] not in ("win", "loss"):
                print(f"map {m} team {t} seed {s}: {record['result']}", file=sys.stderr)
            results.setdefault((m, t), []).append(record)
    shutil.rmtree(workdir, ignore_errors=True)
    kinds = ("scan", "speed", "hide", "ammo", "revive", "x2")
    print(f"{'map':>10} {'team':>7} {'n':>4} {'win%':>6} {'loss':>5} {'stale':>5} {'crash':>5} {'mean s':>7} {'max s':>7}"
          f"  videos {'/'.join(kinds)}")
    for (m, t), rs in sorted(results.items()):
        n = len(rs)
        wins = sum(r["result"] == "win" for r in rs)
        losses = sum(r["result"] == "loss" for r in rs)
        stale = sum(r["result"] == "stalemate" for r in rs)
        crash = sum(r["result"] == "crash" for r in rs)
        played = [r["seconds"] for r in rs if r["result"] != "crash"]
        mean = sum(played) / len(played) if played else 0
        name = next((r["map"] for r in rs if "map" in r), str(m))
        print(f"{name:>10} {t:>7} {n:>4} {100.0 * wins / max(1, n - crash):6.1f} {losses:5d} {stale:5d} {crash:5d} "
              f"{mean:7.1f} {max(played, default=0):7.1f}  "
              + "/".join(str(sum(r.get("videos", {}).get(k, 0) for r in rs)) for k in kinds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
