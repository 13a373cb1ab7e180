#!/usr/bin/env python3
"""Kills the game with SIGKILL at seeded random moments of headless runs (start-up, matches,
their ends, the quit) and checks the save after each kill: it opens, passes SQLite's
integrity_check, and holds at least the coins of every match the run had reported as paid.

    kill_soak.py HIDEOUT KILLS [FIRST_SEED] [--jobs N]
"""
import argparse
import concurrent.futures
import json
import math
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time


def coins_in(path):
    con = sqlite3.connect("file:%s?mode=ro" % path, uri=True, timeout=5)
    try:
        ok = con.execute("PRAGMA integrity_check").fetchone()[0]
        row = con.execute("SELECT value FROM prefs WHERE key = 'Coin'").fetchone()
        return ok, (int(row[0]) if row else 0)
    finally:
        con.close()


def one(game, seed, folder):
    rng = random.Random(seed)
    prefs = os.path.join(folder, "kill-%d.db" % seed)
    # A first clean run leaves a save with a known balance to start from.
    base = subprocess.run([game, "--headless", "--quiet", "--no-ads", "--map", "1", "--frames", "60",
                           "--prefs", prefs], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    if base.returncode != 0:
        return seed, "the first run failed with %d" % base.returncode, False
    _, start = coins_in(prefs)
    # Log-uniform from 10 ms to 6 s: a one-match run ends within half a second, so moments in its
    # start-up and its single match are drawn as often as moments of a long run.
    delay = math.exp(rng.uniform(math.log(0.01), math.log(6.0)))
    proc = subprocess.Popen([game, "--headless", "--quiet", "--no-ads", "--map", str(rng.randint(1, 7)),
                             "--matches", str(rng.choice([1, 2, 20])), "--seed", str(seed), "--prefs", prefs],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    paid = 0
    deadline = time.monotonic() + delay
    os.set_blocking(proc.stdout.fileno(), False)
    buffer = ""
    while time.monotonic() < deadline and proc.poll() is None:
        time.sleep(0.01)
        try:
            chunk = proc.stdout.read()
        except (BlockingIOError, TypeError):
            chunk = None
        if chunk:
            buffer += chunk
    running = proc.poll() is None
    proc.send_signal(signal.SIGKILL)
    proc.wait()
    try:
        rest = proc.stdout.read()
    except (BlockingIOError, TypeError):
        rest = None
    buffer += rest or ""
    for line in buffer.splitlines():
        try:
            record = json.loads(line)
        except ValueError:
            continue
        if "coins" in record and "summary" not in record:
            paid += int(record["coins"])
    try:
        ok, coins = coins_in(prefs)
    except sqlite3.Error as e:
        return seed, "the save does not open after the kill: %s" % e, running
    finally:
        for suffix in ("", "-wal", "-shm", ".lock"):
            try:
                os.remove(prefs + suffix)
            except OSError:
                pass
    if ok != "ok":
        return seed, "integrity_check says %s" % ok, running
    if coins < start + paid:
        return seed, "coins %d after the kill, below the %d at start plus the %d reported paid" % (coins, start, paid), running
    return seed, None, running


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("kills", type=int)
    parser.add_argument("first_seed", type=int, nargs="?", default=1)
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    a = parser.parse_args()
    failures = 0
    live = 0
    with tempfile.TemporaryDirectory(prefix="hideout-kill-") as folder:
        with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
            for seed, fault, running in pool.map(lambda s: one(a.game, s, folder),
                                                 range(a.first_seed, a.first_seed + a.kills)):
                live += running
                if fault:
                    failures += 1
                    print("seed %d: %s" % (seed, fault), file=sys.stderr)
    # A run that ended before its moment is checked all the same (its save after a clean quit).
    print("%d kills, %d while the game still ran, %d faults" % (a.kills, live, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
