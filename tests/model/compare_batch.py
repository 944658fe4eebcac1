# SPDX-License-Identifier: MIT
"""Feeds the corpus through quadsolve-cli --batch with the separators "."
and "," and checks every output line against the exact model.
usage: compare_batch.py QUADSOLVE_CLI [SCALE [RUNNER...]]
RUNNER is a command that runs the CLI: a Windows build under Wine, an ARM64
one under qemu, the WASI one under Node.

The model's answers depend on the corpus, the model and the separator
alone, and computing them costs far more than the CLI's run. Where the
environment names a folder in QUADSOLVE_TEST_CACHE (CI does, for the
several builds it checks), they are kept there under a hash of those
inputs, so that each further build is held to the same answers without
computing them again."""

import hashlib
import json
import os
import subprocess
import sys
import tempfile

import corpus
import exact_model


def model_answers(cases, sep):
    """exact_model.solve for every case, from the cache where it has them."""
    folder = os.environ.get("QUADSOLVE_TEST_CACHE")
    if not folder:
        return [exact_model.solve(*case, sep) for case in cases]
    key = hashlib.sha256()
    for module in (corpus, exact_model):
        with open(module.__file__, "rb") as f:
            key.update(f.read())
    key.update(json.dumps([sep, cases]).encode())
    path = os.path.join(folder, "model-%s.json" % key.hexdigest()[:32])
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        pass
    answers = [exact_model.solve(*case, sep) for case in cases]
    os.makedirs(folder, exist_ok=True)
    # Builds run side by side: a reader sees a whole file or none.
    fd, scratch = tempfile.mkstemp(dir=folder, prefix=".model-")
    with os.fdopen(fd, "w") as f:
        json.dump(answers, f)
    os.replace(scratch, path)
    return answers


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
        for case, line, want in zip(cases, lines, model_answers(cases, sep)):
            total += 1
            got = json.loads(line)
            if got != want:
                failures += 1
                if failures <= 20:
                    print("MISMATCH %r\n  cli:   %r\n  model: %r" % (case, got, want))
    print("%d passed, %d failed" % (total - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
