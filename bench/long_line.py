#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""One very long line through quadsolve-cli --batch, read from a pipe and
read from a file, side by side: through a pipe the line arrives in reads
of at most 64 KiB, so any search that starts again from the beginning of
the unfinished line after each read shows as quadratic time here. Also
the peak resident memory of each run against the line's size.
usage: bench/long_line.py QUADSOLVE_CLI [MIB] [RUNS]"""

import os
import subprocess
import sys
import tempfile
import time


def run(cli, path, through_pipe):
    """Wall-clock seconds and the CLI's own peak RSS in KiB for one run."""
    t0 = time.perf_counter()
    with open(path, "rb") as f:
        cat = None
        if through_pipe:
            cat = subprocess.Popen(["cat", path], stdout=subprocess.PIPE)
            source = cat.stdout
        else:
            source = f
        proc = subprocess.Popen([cli, "--batch"], stdin=source, stdout=subprocess.DEVNULL)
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


def main():
    cli = sys.argv[1]
    mib = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "line.tsv")
        # Written a mebibyte at a time: this script stays small, and so does
        # each child it forks.
        with open(path, "wb") as f:
            chunk = b"y" * (1 << 20)
            for _ in range(mib):
                f.write(chunk)
            f.write(b"\t-3\t2\n")
        best = {}
        peak = 0
        for _ in range(runs):
            for name, pipe in (("pipe", True), ("file", False)):
                s, rss = run(cli, path, pipe)
                best[name] = min(best.get(name, s), s)
                peak = max(peak, rss)
        print("one line of %d MiB, best of %d" % (mib, runs))
        print("from a pipe: %.3f s" % best["pipe"])
        print("from a file: %.3f s" % best["file"])
        print("pipe / file: %.2fx" % (best["pipe"] / best["file"]))
        print("peak RSS: %.0f MiB (%.2fx the line)" % (peak / 1024, peak / 1024 / mib))


if __name__ == "__main__":
    main()
