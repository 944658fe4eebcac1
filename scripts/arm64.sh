#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the solver, quadsolve-cli and their tests for Linux on ARM64 with
# Debian's cross compiler and runs the tests under qemu-aarch64 (ctest runs
# each test program through it), then holds the ARM64 quadsolve-cli's
# output to the x86-64 program's on a million lines. There long double is
# binary128, so the build runs on the portable extended type.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# qemu-user without its recommended qemu-user-binfmt: that would hand every
# foreign program to qemu by itself, 32-bit x86 ones included, and Wine's
# 32-bit loader would then seem to run on a machine that cannot run it.
packages=(g++-aarch64-linux-gnu libc6-dev-arm64-cross qemu-user googletest)
bash scripts/apt-missing.sh "${packages[@]}"

cmake --preset linux-arm64
cmake --build --preset linux-arm64
ctest --preset linux-arm64
# Byte for byte the x86-64 program's output, on a million lines.
if [ ! -x build/dev/cli/quadsolve-cli ]; then
  cmake --preset dev >/dev/null && cmake --build --preset dev --target quadsolve-cli
fi
python3 tests/cli/identity.py build/dev/cli/quadsolve-cli \
  qemu-aarch64 -L /usr/aarch64-linux-gnu build/linux-arm64/cli/quadsolve-cli
