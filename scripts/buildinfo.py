#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the release's BUILDINFO.json to standard output: what each file of
the release folder was built from, so that whoever rebuilds it later can
set up the same tools. For each target folder its files with their SHA-256,
and the Debian packages, with their versions, of the tools that built them
(and, for ARM, the target's Qt from the target root); the commit, the
project's version and SOURCE_DATE_EPOCH. Nothing in it names the machine,
the path or the time of the build, so that it is reproducible like the rest.

usage: buildinfo.py COMMIT VERSION RELEASE_DIR   (run from the source tree)"""

import hashlib
import json
import os
import subprocess
import sys

COMMON = ["cmake", "ninja-build", "python3", "dpkg-dev", "librsvg2-bin"]
LINUX = ["qt6-base-dev-tools"]
# The Debian packages of the build machine's tools, by target folder.
TOOLS = {
    "linux-amd64": COMMON + LINUX + ["g++-12", "binutils", "libc6-dev", "qt6-base-dev"],
    "linux-arm64": COMMON + LINUX + ["g++-12-aarch64-linux-gnu", "binutils-aarch64-linux-gnu",
                                     "libc6-dev-arm64-cross"],
    "linux-armhf": COMMON + LINUX + ["g++-12-arm-linux-gnueabihf", "binutils-arm-linux-gnueabihf",
                                     "libc6-dev-armhf-cross"],
    "linux-armhf-debian13": COMMON + LINUX + ["g++-14-arm-linux-gnueabihf",
                                              "binutils-arm-linux-gnueabihf", "libc6-dev-armhf-cross"],
    "windows-x64": COMMON + ["g++-mingw-w64-x86-64-posix", "binutils-mingw-w64-x86-64",
                             "mingw-w64-x86-64-dev", "imagemagick", "wixl", "msitools",
                             "gir1.2-libmsi-1.0"],
    "windows-x86": COMMON + ["g++-mingw-w64-i686-posix", "binutils-mingw-w64-i686",
                             "mingw-w64-i686-dev", "imagemagick", "wixl", "msitools",
                             "gir1.2-libmsi-1.0"],
    "web": COMMON + ["clang", "lld", "wasi-libc", "libc++-dev-wasm32", "libclang-rt-dev-wasm32",
                     "binaryen", "zopfli"],
}
# Debian's unversioned names for its default LLVM: what each stands for
# (clang-14 on Debian 12) is what really built, and is recorded beside it.
UNVERSIONED = {"clang", "lld", "libc++-dev-wasm32", "libclang-rt-dev-wasm32"}
# What a cross build links against, from the target's own packages.
TARGET_PACKAGES = {"linux-arm64": ("arm64", ["qt6-base-dev", "libc6"]),
                   "linux-armhf": ("armhf", ["qt6-base-dev", "libc6"]),
                   "linux-armhf-debian13": ("armhf", ["qt6-base-dev", "libc6"])}
# A target built in a root of another release (scripts/release.sh): that
# root, whose package database and os-release say what built it, and the
# build tree it had.
OTHER_ROOT = {"linux-armhf-debian13": ("build/debian13-armhf/root", "build/debian13-armhf/build")}


def depends(name):
    out = subprocess.run(["dpkg-query", "-W", "-f", "${Depends}", name],
                         capture_output=True, text=True, check=True).stdout
    return [d.split()[0] for d in out.split(",") if d.strip()]


def stands_for(name):
    """The versioned package an unversioned LLVM name depends on first, and
    for the wasm32 libc++ the libc++abi that comes with it."""
    versioned = depends(name)[0]
    return [versioned] + [d for d in depends(versioned) if d.startswith("libc++abi-")]


def versions(names, admindir=None):
    """Each package's installed version; one not installed is an error,
    as the list would then not say what built the release."""
    names = names + [v for n in names if n in UNVERSIONED and admindir is None
                     for v in stands_for(n)]
    command = ["dpkg-query"] + (["--admindir", admindir] if admindir else []) + [
        "-W", "-f", "${Package}\\t${db:Status-Abbrev}\\t${Version}\\n"] + names
    run = subprocess.run(command, capture_output=True, text=True)
    found = {}
    for line in run.stdout.splitlines():
        name, status, version = line.split("\t")
        if status.startswith("ii"):
            found[name] = version
    missing = sorted(set(names) - set(found))
    if missing:
        raise SystemExit("buildinfo.py: not installed%s: %s"
                         % (" in " + admindir if admindir else "", " ".join(missing)))
    return found


def pretty_name(os_release):
    with open(os_release) as f:
        fields = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    return fields.get("PRETTY_NAME", "").strip('"')


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def main():
    if len(sys.argv) != 4:
        raise SystemExit("usage: " + __doc__.split("usage: ")[1])
    commit, version, release = sys.argv[1:]
    targets = {}
    for folder in sorted(os.listdir(release)):
        if folder not in TOOLS:
            continue
        path = os.path.join(release, folder)
        root, build = OTHER_ROOT.get(folder, (None, "build"))
        target = {
            "files": {name: sha256(os.path.join(path, name)) for name in sorted(os.listdir(path))},
            "tools": versions(TOOLS[folder], root and os.path.join(root, "var", "lib", "dpkg")),
        }
        if root:
            target["build_system"] = pretty_name(os.path.join(root, "etc", "os-release"))
        if folder in TARGET_PACKAGES:
            arch, names = TARGET_PACKAGES[folder]
            target["target_packages"] = versions(
                names, os.path.join(build, "arm-root", arch, "root", "var", "lib", "dpkg"))
        targets[folder] = target
    info = {
        "name": "quadsolve",
        "version": version,
        "commit": commit or None,
        "source_date_epoch": int(os.environ["SOURCE_DATE_EPOCH"]),
        "build_system": pretty_name("/etc/os-release"),
        "targets": targets,
    }
    json.dump(info, sys.stdout, indent=2, sort_keys=True, ensure_ascii=False)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
