#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""One very long line through quadsolve-cli --batch, read from a pipe and
read from a file, side by side: through a pipe the line arrives in reads
of at most 64 KiB, so any search that starts again from the beginning of
the unfinished line after each read shows as quadratic time here. Also
the peak resident memory of each run against the line's size.
usage: bench/long_line.py QUADSOLVE_CLI [MIB] [RUNS]"""

import os
import resource
import subprocess
import sys
import tempfile
import time


def run(cli, path, through_pipe):
    """Wall-clock seconds and the child's peak RSS in KiB for one run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    t0 = time.perf_counter()
    with open(path, "rb") as f, open(os.devnull, "wb") as null:
        if through_pipe:
            cat = subprocess.Popen(["cat", path], stdout=subprocess.PIPE)
            proc = subprocess.Popen([cli, "--batch"], stdin=cat.stdout, stdout=null)
            cat.stdout.close()
            proc.wait()
            cat.wait()
        else:
            proc = subprocess.Popen([cli, "--batch"], stdin=f, stdout=null)
            proc.wait()
    seconds = time.perf_counter() - t0
    # ru_maxrss of the children is the largest of any child so far; the CLI
    # is the largest process here, and each run is on the same line.
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    if proc.returncode != 0:
        sys.exit("quadsolve-cli failed with exit code %d" % proc.returncode)
    return seconds, max(peak, before)


def main():
    cli = sys.argv[1]
    mib = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "line.tsv")
        with open(path, "wb") as f:
            f.write(b"y" * (mib << 20) + b"\t-3\t2\n")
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
