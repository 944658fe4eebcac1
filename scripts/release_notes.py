#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the release's README to standard output: the version and date
and the changes of the Debian changelog's newest entry, what each file of
the release folder is, and how to check a download against SHA256SUMS.

For the entry "quadsolve (0.2.0) unstable; ..." with the change
"* quadsolve-cli is a package of its own, ..." dated Tue, 05 Jan 2027
12:00:00 +0000, it begins
    quadsolve 0.2.0, 2027-01-05

      * quadsolve-cli is a package of its own, ...

usage: release_notes.py CHANGELOG RELEASE_DIR"""

import datetime
import fnmatch
import os
import subprocess
import sys

# What each file is, by its path in the release folder; the first pattern
# that matches a file names it.
DESCRIPTIONS = [
    ("linux-amd64/quadsolve-cli_*.deb", "quadsolve-cli's Debian 12 and 13 package for x86-64 (no Qt)"),
    ("linux-amd64/*.deb", "the window's Debian 12 and 13 package for x86-64"),
    ("linux-arm64/quadsolve-cli_*.deb", "quadsolve-cli's Debian 12 and 13 package for 64-bit ARM (arm64)"),
    ("linux-arm64/*.deb", "the window's Debian 12 and 13 package for 64-bit ARM (arm64)"),
    ("linux-arm64/quadsolve-cli", "quadsolve-cli for 64-bit ARM Linux, as its package holds it"),
    ("linux-armhf/quadsolve-cli_*.deb",
     "quadsolve-cli's Debian 12 package for 32-bit ARM (armhf, ARMv7; Raspberry Pi OS bookworm)"),
    ("linux-armhf/*.deb",
     "the window's Debian 12 package for 32-bit ARM (armhf, ARMv7; Raspberry Pi OS bookworm)"),
    ("linux-armhf-debian13/quadsolve-cli_*.deb",
     "quadsolve-cli's Debian 13 package for 32-bit ARM (armhf, ARMv7; Raspberry Pi OS trixie)"),
    ("linux-armhf-debian13/*.deb",
     "the window's Debian 13 package for 32-bit ARM (armhf, ARMv7; Raspberry Pi OS trixie)"),
    ("windows-*/*.msi", "the Windows installer (for all users; puts quadsolve-cli on the PATH)"),
    ("windows-*/*.zip", "the portable copy: unpack it anywhere and run quadsolve.exe"),
    ("windows-*/quadsolve.exe", "the window program alone, as the installer and the zip hold it"),
    ("windows-*/quadsolve-cli.exe", "quadsolve-cli alone, as the installer and the zip hold it"),
    ("web/*.tar.gz", "the web page's site: serve its folder over HTTPS"),
    ("BUILDINFO.json", "the commit and the versions of the tools the files were built with"),
]


def changelog_field(changelog, field):
    run = subprocess.run(["dpkg-parsechangelog", "-l", changelog, "-S", field],
                         capture_output=True, text=True)
    if run.returncode != 0 or not run.stdout.strip():
        raise SystemExit("release_notes.py: %s: no %s (%s)"
                         % (changelog, field, run.stderr.strip()))
    return run.stdout.rstrip("\n")


def changes(changelog):
    """The newest entry's change lines, as the changelog indents them,
    without its heading line; dpkg-parsechangelog's "." is a blank line."""
    lines = changelog_field(changelog, "Changes").split("\n")
    return ["" if line.strip() == "." else line for line in lines[3:]]


def description(path):
    for pattern, text in DESCRIPTIONS:
        if fnmatch.fnmatch(path, pattern):
            return text
    raise SystemExit("release_notes.py: no description for %s" % path)


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: " + __doc__.split("usage: ")[1])
    changelog, release = sys.argv[1:]
    version = changelog_field(changelog, "Version")
    stamp = int(changelog_field(changelog, "Timestamp"))
    date = datetime.datetime.fromtimestamp(stamp, datetime.timezone.utc).date().isoformat()
    files = sorted(os.path.relpath(os.path.join(folder, name), release)
                   for folder, _, names in os.walk(release) for name in names
                   if name not in ("README", "SHA256SUMS"))
    width = max(len(f) for f in files) if files else 0
    out = ["quadsolve %s, %s" % (version, date), ""]
    out += changes(changelog)
    out += ["", "The files:"]
    out += ["  %-*s  %s" % (width, f, description(f)) for f in files]
    out += ["",
            "SHA256SUMS holds the SHA-256 of every file. To check a download, compare",
            "its hash with its line there:",
            "  Linux:   sha256sum FILE  (or, in a copy of this folder's layout,",
            "           sha256sum --check --ignore-missing SHA256SUMS)",
            "  Windows: Get-FileHash FILE -Algorithm SHA256  (PowerShell), or",
            "           certutil -hashfile FILE SHA256",
            "Every file can be rebuilt byte for byte from the commit in BUILDINFO.json",
            "with bash scripts/release.sh on Debian 12 with the tools it names."]
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
