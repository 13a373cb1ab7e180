#!/usr/bin/env python3
"""Records seeded headless runs and compares two recordings line by line, to show that a change
keeps every match the same.

  app/autopilot/same_runs.py record BUILD/app/hideout OUT.jsonl [--maps 1,2,3,4,5,6]
                             [--teams hider,seeker] [--seeds 1,2,3] [--matches 3] [--jobs 4]
  app/autopilot/same_runs.py compare BEFORE.jsonl AFTER.jsonl

Each (map, team, seed) runs in its own process from a fresh progress file and plays --matches
matches in a row (so the first-match tutorial and the later ordinary matches are both covered).
Every JSON line the game prints is kept, prefixed by its case. `compare` prints every line that
differs and exits 1 if any does.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile


def run_case(exe, workdir, map_position, team, seed, matches):
    prefs = os.path.join(workdir, f"p-{map_position}-{team}-{seed}.db")
    cmd = [exe, "--headless", "--quiet", "--prefs", prefs, "--map", str(map_position), "--team", team,
           "--matches", str(matches), "--seed", str(seed)]
    try:
        out = subprocess.run(cmd, capture_output=True, text=True, timeout=1800).stdout
    except subprocess.TimeoutExpired:
        out = '{"timeout":true}\n'
    for suffix in ("", "-wal", "-shm", "-journal"):
        try:
            os.remove(prefs + suffix)
        except FileNotFoundError:
            pass
    key = f"{map_position} {team} {seed}"
    return [f"{key} {line}" for line in out.splitlines() if line.startswith("{")] or [f"{key} (no output)"]


def record(args):
    maps = [int(m) for m in args.maps.split(",")]
    teams = args.teams.split(",")
    seeds = [int(s) for s in args.seeds.split(",")]
    cases = [(m, t, s) for m in maps for t in teams for s in seeds]
    with tempfile.TemporaryDirectory(prefix="hideout-same-") as workdir:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            results = list(pool.map(lambda c: run_case(args.exe, workdir, *c, args.matches), cases))
    with open(args.out, "w") as f:
        for lines in results:
            for line in lines:
                f.write(line + "\n")
    print(f"{len(cases)} cases, {sum(len(r) for r in results)} lines -> {args.out}")
    return 0


def compare(args):
    with open(args.before) as f:
        before = f.read().splitlines()
    with open(args.after) as f:
        after = f.read().splitlines()
    differ = 0
    for i in range(max(len(before), len(after))):
        a = before[i] if i < len(before) else "(missing)"
        b = after[i] if i < len(after) else "(missing)"
        if a != b:
            differ += 1
            print(f"- {a}\n+ {b}")
    print(f"{len(before)} lines before, {len(after)} after, {differ} differ")
    return 1 if differ else 0


def main():
    ap = argparse.ArgumentParser()
    sub = ap.add_subparsers(dest="command", required=True)
    r = sub.add_parser("record")
    r.add_argument("exe")
    r.add_argument("out")
    r.add_argument("--maps", default="1,2,3,4,5,6")
    r.add_argument("--teams", default="hider,seeker")
    r.add_argument("--seeds", default="1,2,3")
    r.add_argument("--matches", type=int, default=3)
    r.add_argument("--jobs", type=int, default=4)
    c = sub.add_parser("compare")
    c.add_argument("before")
    c.add_argument("after")
    args = ap.parse_args()
    return record(args) if args.command == "record" else compare(args)


if __name__ == "__main__":
    sys.exit(main())
