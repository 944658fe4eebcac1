#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The project on Debian 13 ("trixie") from a Debian 12 machine, in a fresh
# root of its own (scripts/debian13-root.sh): the project's own set-up
# (setup.sh build desktop), the dev build with warnings as errors, the unit
# tests and the window's end-to-end tests, on Xvfb and under a headless
# Wayland compositor; then Linux on 32-bit ARM there (scripts/arm.sh
# armhf): Debian 13's armhf package, built with its cross compiler against
# its Qt (64-bit time_t), tested under qemu. The work tree is read-only
# there; the root's build tree is its own (build/debian13/build, seen
# inside as build/). Nothing is kept from one run to the next.
# usage: scripts/debian13.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/debian13-root.sh

dir=$PWD/build/debian13
rm -rf "$dir"
mkdir -p "$dir/build"
debian13_root "$dir"
in_root() { debian13_run "$dir" "$dir/build" "$@"; }
# shellcheck disable=SC2016 # expanded in the root's shell
in_root sh -c '. /etc/os-release && echo "$PRETTY_NAME"'
in_root bash scripts/setup.sh build desktop
# shellcheck disable=SC2016 # dpkg-query's own field
in_root sh -c 'g++ --version | head -n 1; cmake --version | head -n 1; dpkg-query -W -f "Qt \${Version}\n" qt6-base-dev'
in_root cmake --preset dev
in_root cmake --build --preset dev
in_root ctest --preset dev -j "$(nproc)" --label-regex 'unit|e2e'
in_root bash scripts/arm.sh armhf
