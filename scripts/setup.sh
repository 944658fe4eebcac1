#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building, testing and running quadsolve need on Debian 12
# or 13, and generates the ru_RU.UTF-8 locale that one test runs under. Quiet and
# quick when everything is already there.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config git
  # libraries
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
  libmpfr-dev libgmp-dev nlohmann-json3-dev
  # tests, benchmarks, fuzzing; LLVM by Debian's unversioned names, which
  # stand for the release's own (clang-14 on Debian 12, clang-19 on 13)
  libgtest-dev libgmock-dev libbenchmark-dev python3 clang libclang-rt-dev
  clang-format clang-tidy locales
  # lint of the Python and shell scripts
  flake8 shellcheck
  # the window under a virtual display, and its fonts
  xvfb xauth openbox xdotool x11-utils imagemagick fonts-liberation fonts-dejavu-core
  at-spi2-core python3-pyatspi dbus-x11 python3-xlib
  # the end-to-end, smoke and install tests' runner
  python3-pytest
  # packaging
  dpkg-dev fakeroot file librsvg2-bin desktop-file-utils appstream lintian man-db
  # Windows: the cross compilers, GoogleTest's sources, Wine (64- and 32-bit),
  # and the MSI tools (wixl builds the packages, msitools reads and amends them,
  # libmsi's Python bindings write their summary information)
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 googletest wine wine64 wine32:i386 fonts-wine
  wixl msitools gir1.2-libmsi-1.0 python3-gi
)

sudo_cmd=()
if [ "$(id -u)" != 0 ]; then
  sudo_cmd=(sudo)
fi
# 32-bit Wine comes from Debian's i386 packages.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
# With what Debian recommends beside them, as the tests were made on.
bash "$(dirname "$0")/apt-missing.sh" --with-recommends "${packages[@]}"

if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  "${sudo_cmd[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
