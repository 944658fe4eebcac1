# SPDX-License-Identifier: MIT
"""Feeds the corpus through quadsolve-cli --batch with the separators "."
and "," and checks every output line against the exact model.
usage: compare_batch.py QUADSOLVE_CLI [SCALE [RUNNER...]]
RUNNER is a command that runs the CLI: a Windows build under Wine, an ARM64
one under qemu, the WASI one under Node."""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402
import exact_model  # noqa: E402


def main():
    cli = sys.argv[1]
    scale = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    runner = sys.argv[3:]
    failures = 0
    total = 0
    for sep in (".", ","):
        cases = [(a.replace(".", sep), b, c) for a, b, c in corpus.cases(scale=scale)]
        text = "".join("%s\t%s\t%s\n" % case for case in cases)
        run = subprocess.run([*runner, cli, "--separator=" + sep, "--batch"], input=text.encode(),
                             capture_output=True, check=False, timeout=600)
        if run.returncode != 0:
            print("exit code %d: %s" % (run.returncode, run.stderr.decode()))
            return 1
        lines = run.stdout.decode().split("\n")
        if lines[-1] != "" or len(lines) - 1 != len(cases):
            print("expected %d lines, got %d" % (len(cases), len(lines) - 1))
            return 1
        for case, line in zip(cases, lines):
            total += 1
            got = json.loads(line)
            want = exact_model.solve(*case, sep)
            if got != want:
                failures += 1
                if failures <= 20:
                    print("MISMATCH %r\n  cli:   %r\n  model: %r" % (case, got, want))
    print("%d passed, %d failed" % (total - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
