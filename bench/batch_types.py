#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""quadsolve-cli --batch built on the x87 unit's type and on the portable
type, side by side in one run, each on one core, best of several runs, on
two inputs: the million-odd lines of the identity test (tests/cli/
identity.py: the exact-model corpus at scale, long mantissas, extremes,
malformed lines) and a million everyday lines (those of batch_speed.py).
usage: bench/batch_types.py NATIVE_CLI SOFT_CLI [RUNS]"""

import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "cli"))
import batch_speed  # noqa: E402 - importable once the path above is set
import identity  # noqa: E402 - importable once the path above is set


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    native, soft = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    programs = [("x87 type", native), ("portable type", soft)]
    with tempfile.TemporaryDirectory() as tmp:
        inputs = []
        corpus = os.path.join(tmp, "corpus.tsv")
        with open(corpus, "wb") as f:
            data = identity.batch_input(".", 150)
            f.write(data)
        inputs.append(("identity corpus", corpus, data.count(b"\n")))
        everyday = os.path.join(tmp, "everyday.tsv")
        batch_speed.everyday_lines(everyday, 1000000)
        inputs.append(("everyday lines", everyday, 1000000))
        for title, path, n in inputs:
            best = {}
            # Turn about, so that a slow moment of the machine hits both alike.
            for _ in range(runs):
                for name, cli in programs:
                    s = batch_speed.seconds([cli, "--separator=.", "--batch"], path)
                    best[name] = min(best.get(name, s), s)
            print("%s: %d lines, best of %d, one core" % (title, n, runs))
            for name, _ in programs:
                print("  %-14s %7.3f s  %5.2f million lines/s"
                      % (name, best[name], n / best[name] / 1e6))
            print("  portable / x87: %.2fx the time" % (best["portable type"] / best["x87 type"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
