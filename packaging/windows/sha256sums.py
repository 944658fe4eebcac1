#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes OUTPUT in sha256sum's text format, "HASH  NAME" a line, with each
file's name without its folder, so that `sha256sum -c` checks the files
where OUTPUT lies beside them.
usage: sha256sums.py OUTPUT FILE..."""

import hashlib
import os
import sys


def main():
    output, files = sys.argv[1], sys.argv[2:]
    lines = []
    for path in files:
        digest = hashlib.sha256()
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
        lines.append("%s  %s\n" % (digest.hexdigest(), os.path.basename(path)))
    with open(output + ".partial", "w", newline="\n") as f:
        f.writelines(lines)
    os.replace(output + ".partial", output)


if __name__ == "__main__":
    main()
