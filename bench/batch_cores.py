#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""quadsolve-cli --batch on the same file of everyday lines (batch_speed.py's)
with 1, 2, 4 and all the machine's cores, side by side with the floor
(bench/batch_floor.cpp, on one core) in one run. Each run is given exactly
the cores it uses, with taskset, and --jobs to match; best of several runs,
taken in turn so that a slow moment of the machine hits all alike. The
machine's load when the run began is printed with the figures. Beside
each count of cores, the cores' own ceiling: as many one-worker runs at
once, each on a core of its own, so that a shared or throttled core shows
in the yardstick and not as the batch's fault.
usage: bench/batch_cores.py QUADSOLVE_CLI BATCH_FLOOR [LINES] [RUNS]"""

import os
import subprocess
import sys
import tempfile
import time

from batch_speed import everyday_lines


def seconds(cores, cmd, path):
    # The first cores of those this script may run on, so that a run under
    # taskset keeps to its own.
    mine = ",".join(str(c) for c in sorted(os.sched_getaffinity(0))[:cores])
    with open(path, "rb") as f, open(os.devnull, "wb") as null:
        t0 = time.perf_counter()
        subprocess.run(["taskset", "-c", mine, *cmd], stdin=f, stdout=null, check=True)
        return time.perf_counter() - t0


def independent_seconds(cores, cmd, path):
    """The slowest of `cores` one-worker runs at once, each on a core of its
    own: what the cores give work that shares nothing, the most any
    division of one input among them could reach."""
    mine = sorted(os.sched_getaffinity(0))[:cores]
    t0 = time.perf_counter()
    running = []
    for core in mine:
        with open(path, "rb") as f:
            running.append(subprocess.Popen(["taskset", "-c", str(core), *cmd], stdin=f,
                                            stdout=subprocess.DEVNULL))
    for p in running:
        if p.wait() != 0:
            raise SystemExit("%s failed" % cmd[0])
    return time.perf_counter() - t0


def main():
    cli, floor = sys.argv[1], sys.argv[2]
    n = int(sys.argv[3]) if len(sys.argv) > 3 else 1000000
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 7
    usable = len(os.sched_getaffinity(0))
    counts = sorted({c for c in (1, 2, 4, usable) if c <= usable})
    programs = [("floor, 1 core", 1, [floor])]
    programs += [("--jobs=%d, %d core%s" % (c, c, "s" if c > 1 else ""), c,
                  [cli, "--separator=.", "--batch", "--jobs=%d" % c]) for c in counts]
    load = os.getloadavg()
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "in.tsv")
        everyday_lines(path, n)
        best = {}
        apart = {}
        one_worker = [cli, "--separator=.", "--batch", "--jobs=1"]
        for _ in range(runs):
            for name, cores, cmd in programs:
                s = seconds(cores, cmd, path)
                best[name] = min(best.get(name, s), s)
            for c in counts[1:]:
                s = independent_seconds(c, one_worker, path)
                apart[c] = min(apart.get(c, s), s)
    print("%d everyday lines, best of %d; %d cores usable; load average at the start %.2f %.2f %.2f"
          % (n, runs, usable, *load))
    one = best[programs[1][0]]
    for name, cores, _ in programs:
        s = best[name]
        line = ("%-22s %7.3f s  %6.2f million lines/s  %5.2fx one core  %5.2fx the floor's time"
                % (name, s, n / s / 1e6, one / s, s / best["floor, 1 core"]))
        if name.startswith("--jobs") and cores > 1:
            # c whole inputs in apart[c] seconds: c * one / apart[c] times
            # one core's throughput is the cores' own ceiling.
            ceiling = cores * one / apart[cores]
            line += "  (the cores' ceiling: %.2fx; %.0f %% of it)" % (ceiling, 100 * one / s / ceiling)
        print(line)


if __name__ == "__main__":
    main()
