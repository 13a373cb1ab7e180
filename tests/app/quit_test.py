#!/usr/bin/env python3
"""A headless run asked to stop — Ctrl-C (SIGINT), SIGTERM, SIGHUP, or its standard output closed
by a reader that has read enough — ends with status 0 and keeps the coins of every match it
reported.

    quit_test.py HIDEOUT
"""
import json
import os
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time


def coins(path):
    con = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        row = con.execute("SELECT value FROM prefs WHERE key = 'Coin'").fetchone()
        return int(row[0]) if row else 0
    finally:
        con.close()


def reported(lines):
    paid = 0
    for line in lines:
        try:
            record = json.loads(line)
        except ValueError:
            continue
        if "summary" not in record:
            paid += int(record.get("coins", 0))
    return paid


def run(game, folder, name, stop):
    prefs = os.path.join(folder, name + ".db")
    args = [game, "--headless", "--quiet", "--no-ads", "--map", "1", "--matches", "30", "--seed", "3", "--prefs", prefs]
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    lines = []
    if stop == "pipe":
        lines.append(proc.stdout.readline())  # one match, then the reader goes away
        proc.stdout.close()
    else:
        lines.append(proc.stdout.readline())
        proc.send_signal(stop)
        lines += proc.stdout.read().splitlines()
    try:
        code = proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        proc.kill()
        return "did not end within 60 s"
    if code != 0:
        return "ended with status %d" % code
    have, paid = coins(prefs), reported(lines)
    start = 200  # a new save's balance
    if have < start + paid:
        return "kept %d coins, below %d at start plus %d reported" % (have, start, paid)
    return None


def main():
    game = sys.argv[1]
    faults = 0
    with tempfile.TemporaryDirectory(prefix="hideout-quit-") as folder:
        for name, stop in (("int", signal.SIGINT), ("term", signal.SIGTERM), ("hup", signal.SIGHUP), ("pipe", "pipe")):
            fault = run(game, folder, name, stop)
            print("%s: %s" % (name, fault or "ok"))
            faults += fault is not None
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
