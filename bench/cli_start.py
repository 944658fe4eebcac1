# SPDX-License-Identifier: MIT
"""quadsolve-cli's start, as a script that calls it once per equation pays
it: the wall time of `quadsolve-cli 1 -3 2` from exec to exit, against
bench/three_lines.c (a C program that reads three arguments and writes the
three lines: the least the task needs) and against `python3 -c` doing the
same sum, the peer a script would otherwise use. All three pinned to one
core, taking turns round by round so that a slow moment of the machine
hits all alike; each ratio is the median of the ratios round by round.
Peak memory is each program's maximum resident set, which
bench/peak_rss.c (built beside the yardstick) reads: from Python the
count would start with the interpreter's own memory.
usage: cli_start.py RUNS CLI YARDSTICK [CORE]   (CORE: 0 by default)
e.g. python3 bench/cli_start.py 200 build/dev/cli/quadsolve-cli build/dev/bench/three_lines"""

import os
import statistics
import subprocess
import sys
import time

ARGS = ["1", "-3", "2"]
PYTHON = ["/usr/bin/python3", "-c", """import math, sys
a, b, c = map(float, sys.argv[1:])
d = b * b - 4 * a * c
print("Дискриминант равен %.2f" % d)
if d < 0:
    print("Корней нет\\n")
else:
    r = math.sqrt(d)
    print("Корни уравнения\\nX1=%.2f X2=%.2f" % ((-b + r) / (2 * a), (-b - r) / (2 * a)))"""]


def one_run(command):
    """Wall time in ms from the start to the reaped exit, and the output."""
    read_fd, write_fd = os.pipe()
    t0 = time.perf_counter()
    proc = subprocess.Popen(command, stdout=write_fd, stdin=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd, "rb") as f:
        out = f.read()
    status = proc.wait()
    elapsed = (time.perf_counter() - t0) * 1000.0
    if status != 0:
        raise SystemExit("%s exited with %d" % (" ".join(command), status))
    return elapsed, out


def peak_kib(launcher, command):
    run = subprocess.run([launcher, *command], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         check=True)
    return int(run.stderr.split()[-1])


def quartiles(values):
    q = statistics.quantiles(values, n=4)
    return q[0], statistics.median(values), q[2]


def main():
    if len(sys.argv) not in (4, 5):
        raise SystemExit(__doc__.split("usage: ")[1])
    runs, cli, yardstick = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    core = int(sys.argv[4]) if len(sys.argv) == 5 else 0
    os.sched_setaffinity(0, {core})  # the programs inherit it
    programs = {"quadsolve-cli": [cli, *ARGS], "C yardstick": [yardstick, *ARGS],
                "python3 -c": [*PYTHON, *ARGS]}
    outputs = {name: one_run(command)[1] for name, command in programs.items()}  # and warm the cache
    if len(set(outputs.values())) != 1:
        raise SystemExit("the programs disagree: %r" % outputs)
    times = {name: [] for name in programs}
    for _ in range(runs):
        for name, command in programs.items():
            times[name].append(one_run(command)[0])
    launcher = os.path.join(os.path.dirname(yardstick), "peak_rss")
    peaks = {name: [peak_kib(launcher, command) for _ in range(10)] for name, command in programs.items()}
    print("%d runs each, in turns, on core %d; wall ms as quartiles (25%% / median / 75%%)" % (runs, core))
    for name in programs:
        lo, mid, hi = quartiles(times[name])
        print("  %-14s %6.2f / %6.2f / %6.2f ms   peak RSS %6d KiB"
              % (name, lo, mid, hi, statistics.median(peaks[name])))
    for peer in ("C yardstick", "python3 -c"):
        ratio = statistics.median(a / b for a, b in zip(times["quadsolve-cli"], times[peer]))
        print("  quadsolve-cli / %s: %.2fx (median of the rounds' ratios)" % (peer, ratio))


if __name__ == "__main__":
    main()
