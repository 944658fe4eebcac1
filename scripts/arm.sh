#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Linux on ARM, 64-bit (Debian's arm64) and 32-bit (armhf), cross-built
# with Debian's compilers against the target's own Qt, and tested under
# qemu-user. For each architecture: the target's packages unpacked into a
# root (scripts/arm-root.sh); the preset linux-ARCH built (the window,
# quadsolve-cli and their tests); ctest with every test program under qemu
# (the unit tests, the CLI's smoke test and exact-model corpus, the Qt
# tests offscreen, the window end to end on Xvfb); the CLI's output held
# to the x86-64 program's on a million lines; and the package,
# build/linux-ARCH/quadsolve_VERSION_ARCH.deb, built, checked by lintian,
# planned by apt on a bare system of ARCH, unpacked, and its programs
# tested under qemu. The target is the machine's own Debian release: the
# Debian 13 armhf package is this script's in a Debian 13 root
# (scripts/debian13.sh).
# The architectures share no build tree and run side by side, each with
# half the build jobs: much of an emulated run is waiting (the window's
# tests, the downloads), which the other fills. Each one's log, with its
# parts' times, is build/linux-ARCH.log, printed when it ends.
# With --setup it installs the cross compilers, makes the target roots and
# stops.
# usage: arm.sh [--setup] [ARCH...]   (arm64 armhf when none is given)
set -euo pipefail
cd "$(dirname "$0")/.."
setup_only=
if [ "${1:-}" = --setup ]; then
  setup_only=1
  shift
fi
arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=(arm64 armhf)
bash scripts/setup.sh build desktop package

# qemu-user without its recommended qemu-user-binfmt: that would hand every
# foreign program to qemu by itself, 32-bit x86 ones included, and Wine's
# 32-bit loader would then seem to run on a machine that cannot run it.
packages=(qemu-user googletest)
for arch in "${arches[@]}"; do
  case $arch in
    arm64) packages+=(g++-aarch64-linux-gnu libc6-dev-arm64-cross) ;;
    armhf) packages+=(g++-arm-linux-gnueabihf libc6-dev-armhf-cross) ;;
    *) echo "arm.sh: unknown architecture $arch (arm64, armhf)" >&2; exit 2 ;;
  esac
done
bash scripts/apt-missing.sh "${packages[@]}"
if [ -n "$setup_only" ]; then
  for arch in "${arches[@]}"; do bash scripts/arm-root.sh "$arch"; done
  exit 0
fi

# At most four build jobs in all.
jobs=$(nproc)
[ "$jobs" -le 4 ] || jobs=4
# The reference for the identity runs: the x86-64 program, on the x87 unit.
. scripts/dev-cli.sh
dev_cli "$jobs"
jobs=$(((jobs + ${#arches[@]} - 1) / ${#arches[@]}))

one_architecture() { # ARCH
  local arch=$1 preset=linux-$1 start=$SECONDS deb debs cli_plan runner
  part() { # what ended
    echo "--- $arch: $1: $((SECONDS - start)) s"
    start=$SECONDS
  }
  bash scripts/arm-root.sh "$arch"
  part "target root"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  part "build"
  ctest --preset "$preset"
  part "ctest"
  mapfile -t runner < <(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' "build/$preset/CMakeCache.txt" |
                         tr ';' '\n')
  python3 tests/cli/identity.py "$DEV_CLI" "${runner[@]}" "build/$preset/cli/quadsolve-cli"
  part "identity"

  mapfile -t debs < <(bash scripts/package.sh "$preset" | tail -n 2)
  [ ${#debs[@]} = 2 ] || { echo "package.sh made no packages" >&2; return 1; }
  for deb in "${debs[@]}"; do
    echo "package: $deb, $(stat -c %s "$deb") bytes"
    dpkg-deb -f "$deb" Architecture Depends Breaks Replaces
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || { echo "$deb: not labelled $arch"; return 1; }
  done
  lintian --fail-on error,warning "${debs[@]}"
  # What apt installs with them on a bare system of the target: their
  # Depends resolve there (on armhf, only on the release they were built
  # for); and the CLI alone, with no Qt among what it brings.
  bash scripts/arm-root.sh "$arch" --plan "${debs[@]}" | sed 's/^/  /'
  cli_plan=$(bash scripts/arm-root.sh "$arch" --plan "${debs[0]}")
  echo "${debs[0]##*/} alone brings: $(echo "$cli_plan" | awk '{print $2}' | tr '\n' ' ')"
  if grep -qiE '^Inst (libqt|qt6|libicu|libglib)' <<<"$cli_plan"; then
    echo "${debs[0]}: installing it alone would bring a toolkit"
    return 1
  fi
  bash scripts/packaged-programs-test.sh "build/$preset/package-contents" \
    "build/$preset/screenshots-packaged" "${debs[@]}" -- "${runner[@]}"
  part "package"
}

mkdir -p build
pids=()
for arch in "${arches[@]}"; do
  (set -e; one_architecture "$arch") >"build/linux-$arch.log" 2>&1 &
  pids+=($!)
done
failed=()
for i in "${!arches[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  echo "=== linux-${arches[$i]} (exit status $status)"
  cat "build/linux-${arches[$i]}.log"
  [ "$status" = 0 ] || failed+=("${arches[$i]}")
done
echo "=== times"
for arch in "${arches[@]}"; do grep '^--- ' "build/linux-$arch.log" || true; done
if [ ${#failed[@]} -gt 0 ]; then
  echo "arm.sh: failed: ${failed[*]}" >&2
  exit 1
fi
