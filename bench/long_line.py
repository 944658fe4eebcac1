#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Very long lines through quadsolve-cli --batch.
One line, read from a pipe and read from a file, side by side: through a
pipe the line arrives in reads of at most 64 KiB, so any search that
starts again from the beginning of the unfinished line after each read
shows as quadratic time here.
Ten lines of half that size each, from a file, on one worker and on
several, side by side: a line longer than a chunk cannot be shared out, so
several workers should take about what one takes, in time and in memory.
Also the peak resident memory of each run against the line's size.
usage: bench/long_line.py QUADSOLVE_CLI [MIB] [RUNS]"""

import os
import subprocess
import sys
import tempfile
import time


def run(cli, path, through_pipe, jobs=None):
    """Wall-clock seconds and the CLI's own peak RSS in KiB for one run."""
    t0 = time.perf_counter()
    with open(path, "rb") as f:
        cat = None
        if through_pipe:
            cat = subprocess.Popen(["cat", path], stdout=subprocess.PIPE)
            source = cat.stdout
        else:
            source = f
        options = ["--jobs=%d" % jobs] if jobs else []
        proc = subprocess.Popen([cli, "--batch", *options], stdin=source, stdout=subprocess.DEVNULL)
        if cat is not None:
            cat.stdout.close()
        # wait4 gives this process's own peak, not the largest of all
        # children so far (a forked child starts out as big as this script).
        _, status, usage = os.wait4(proc.pid, 0)
        if cat is not None:
            cat.wait()
    seconds = time.perf_counter() - t0
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("quadsolve-cli failed with status %d" % status)
    return seconds, usage.ru_maxrss


def write_lines(path, count, mib):
    # Written a mebibyte at a time: this script stays small, and so does
    # each child it forks.
    chunk = b"y" * (1 << 20)
    with open(path, "wb") as f:
        for _ in range(count):
            for _ in range(mib):
                f.write(chunk)
            f.write(b"\t-3\t2\n")


def main():
    cli = sys.argv[1]
    mib = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    usable = len(os.sched_getaffinity(0))
    counts = sorted({1, 2, usable})
    with tempfile.TemporaryDirectory() as tmp:
        one = os.path.join(tmp, "line.tsv")
        ten = os.path.join(tmp, "lines.tsv")
        write_lines(one, 1, mib)
        write_lines(ten, 10, mib // 2)
        cases = [("one line, from a pipe", one, True, None),
                 ("one line, from a file", one, False, None)]
        cases += [("ten lines, --jobs=%d" % j, ten, False, j) for j in counts]
        best = {}
        peak = {}
        for _ in range(runs):
            for name, path, pipe, jobs in cases:
                s, rss = run(cli, path, pipe, jobs)
                best[name] = min(best.get(name, s), s)
                peak[name] = max(peak.get(name, 0), rss)
    print("one line of %d MiB and ten of %d MiB, best of %d; %d cores usable"
          % (mib, mib // 2, runs, usable))
    for name, _, _, jobs in cases:
        size = mib if name.startswith("one") else mib // 2
        line = "%-24s %7.3f s  peak RSS %4.0f MiB (%.2fx a line)" % (
            name, best[name], peak[name] / 1024, peak[name] / 1024 / size)
        if jobs is not None and jobs > 1:
            line += "  %.2fx the time of --jobs=1" % (best[name] / best["ten lines, --jobs=1"])
        print(line)
    print("pipe / file: %.2fx" % (best["one line, from a pipe"] / best["one line, from a file"]))


if __name__ == "__main__":
    main()
