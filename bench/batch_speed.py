#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""quadsolve-cli --batch on the same file of everyday lines, side by side
with its two yardsticks in one run, each on one core, best of several
runs: the floor (bench/batch_floor.cpp: from_chars, long double, to_chars,
none of the exact rules) and the straightforward Python script
(bench/python_batch.py).
usage: bench/batch_speed.py QUADSOLVE_CLI BATCH_FLOOR [LINES] [RUNS]"""

import os
import random
import subprocess
import sys
import tempfile
import time


def everyday_lines(path, n):
    rng = random.Random(1)
    with open(path, "w") as f:
        for _ in range(n):
            f.write("%d.%d\t%d\t%d\n" % (rng.randint(-9, 9), rng.randint(0, 99),
                                         rng.randint(-1000, 1000), rng.randint(-1000, 1000)))


def seconds(cmd, path):
    # The first core of those this script may run on, so that a run under
    # taskset keeps to its own.
    core = str(min(os.sched_getaffinity(0)))
    with open(path, "rb") as f, open(os.devnull, "wb") as null:
        t0 = time.perf_counter()
        subprocess.run(["taskset", "-c", core, *cmd], stdin=f, stdout=null, check=True)
        return time.perf_counter() - t0


def main():
    cli, floor = sys.argv[1], sys.argv[2]
    n = int(sys.argv[3]) if len(sys.argv) > 3 else 1000000
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    here = os.path.dirname(os.path.abspath(__file__))
    programs = [("quadsolve-cli --batch", [cli, "--separator=.", "--batch"]),
                ("floor", [floor]),
                ("python_batch.py", [sys.executable, os.path.join(here, "python_batch.py")])]
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "in.tsv")
        everyday_lines(path, n)
        best = {}
        # Turn about, so that a slow moment of the machine hits all alike.
        for _ in range(runs):
            for name, cmd in programs:
                s = seconds(cmd, path)
                best[name] = min(best.get(name, s), s)
    print("%d everyday lines, best of %d, one core" % (n, runs))
    for name, _ in programs:
        print("%-22s %7.3f s  %5.2f million lines/s" % (name, best[name], n / best[name] / 1e6))
    q = best["quadsolve-cli --batch"]
    print("quadsolve-cli / floor:  %.2fx the time" % (q / best["floor"]))
    print("python / quadsolve-cli: %.1fx the time" % (best["python_batch.py"] / q))


if __name__ == "__main__":
    main()
