#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""One quadsolve-cli against another on the same 1,000,000-odd lines, byte
for byte: the x86-64 Linux program, on the x87 unit, is the reference; the
other is a build on another extended type or for another system (the
portable type, Windows under Wine, ARM64 under qemu, WASI under Node). The lines are the
exact-model corpus at a larger scale (everyday inputs, rounding boundaries,
extremes, hexadecimal, malformed texts), with both separators, and lines
that break the batch format (field counts, invalid UTF-8, CRLF, a
byte-order mark at the start). Making the lines takes longer than the
reference's run: where the environment names a folder in
QUADSOLVE_TEST_CACHE (CI does, for the several builds it checks), they are
kept there under a hash of what makes them.
The reference answers on one worker; the other on its default number of
workers (all the processors it may run on), or with --jobs=N,M,... once
with each.
usage: identity.py [--jobs=N,M,...] REFERENCE_CLI [RUNNER...] OTHER_CLI"""

import hashlib
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "model"))
import corpus  # noqa: E402 (from the model's folder, put on the path above)


def batch_input(sep, scale):
    rng = random.Random(7)
    lines = ["%s\t%s\t%s" % (a.replace(".", sep), b, c) for a, b, c in corpus.cases(scale=scale)]
    odd = ["", "1", "1\t2", "1\t2\t3\t4", "\xff\t1\t1", "1\t-3\t2\r", "Ж\tЖ\tЖ"]
    for _ in range(len(lines) // 100):
        lines.insert(rng.randrange(len(lines)), rng.choice(odd))
    text = "\ufeff" + "\n".join(lines) + "\n"
    return text.encode("utf-8", "surrogateescape").replace("\xff".encode(), b"\xff")


def cached_batch_input(sep, scale):
    folder = os.environ.get("QUADSOLVE_TEST_CACHE")
    if not folder:
        return batch_input(sep, scale)
    key = hashlib.sha256()
    for source in (corpus.__file__, __file__):
        with open(source, "rb") as f:
            key.update(f.read())
    key.update(("%r %d" % (sep, scale)).encode())
    path = os.path.join(folder, "identity-%s.txt" % key.hexdigest()[:32])
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        pass
    data = batch_input(sep, scale)
    os.makedirs(folder, exist_ok=True)
    # Builds run side by side: a reader sees a whole file or none.
    fd, scratch = tempfile.mkstemp(dir=folder, prefix=".identity-")
    with os.fdopen(fd, "wb") as f:
        f.write(data)
    os.replace(scratch, path)
    return data


def main():
    args = sys.argv[1:]
    jobs = [[]]
    if args and args[0].startswith("--jobs="):
        jobs = [["--jobs=" + n] for n in args.pop(0)[len("--jobs="):].split(",")]
    if len(args) < 2:
        print(__doc__)
        return 2
    reference, other = args[0], args[1:]
    total = 0
    for sep, scale in ((".", 150), (",", 25)):
        data = cached_batch_input(sep, scale)
        lines = data.count(b"\n")
        want = subprocess.run([reference, "--separator=" + sep, "--batch", "--jobs=1"], input=data,
                              capture_output=True, check=True, timeout=600).stdout
        for option in jobs:
            total += lines
            if not compare(other, sep, option, data, lines, want):
                print("0 passed, 1 failed")
                return 1
    print("%d lines identical" % total)
    print("1 passed, 0 failed")
    return 0


def compare(other, sep, option, data, lines, want):
    got = subprocess.run([*other, "--separator=" + sep, "--batch", *option], input=data,
                         capture_output=True, check=True, timeout=600).stdout
    if got != want:
        got_lines, want_lines = got.split(b"\n"), want.split(b"\n")
        for i, (g, w) in enumerate(zip(got_lines, want_lines)):
            if g != w:
                print("line %d differs (separator %r %s)\n  other:     %r\n  reference: %r"
                      % (i + 1, sep, " ".join(option), g[:300], w[:300]))
                break
        else:
            print("%d lines against %d" % (len(got_lines), len(want_lines)))
        return False
    print("separator %r %s: %d lines, %d bytes out, identical"
          % (sep, " ".join(option) or "(default workers)", lines, len(want)))
    return True


if __name__ == "__main__":
    sys.exit(main())
