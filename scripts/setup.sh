#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building, testing and running quadsolve need on Debian 12
# or 13, and generates the ru_RU.UTF-8 locale that one test runs under. Quiet
# and quick when everything is already there.
# usage: scripts/setup.sh [GROUP...]   (default: every group)
#   build     the dev build and its unit tests; enough to run the window
#   desktop   the window's end-to-end tests on a virtual display
#   lint      clang-format, clang-tidy, flake8, shellcheck, TypeScript's checker
#   fuzz      the fuzz preset
#   package   the Debian package and its checks
#   windows   the Windows programs, their packages and Wine
set -euo pipefail

build=(
  cmake ninja-build g++ pkg-config git python3 librsvg2-bin
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
  libmpfr-dev libgmp-dev nlohmann-json3-dev
  libgtest-dev libbenchmark-dev
  # the fonts the window is fitted to
  fonts-liberation fonts-dejavu-core
)
desktop=(
  xvfb xauth openbox xdotool x11-utils imagemagick
  at-spi2-core python3-pyatspi dbus-x11 python3-xlib
  # the window under a headless Wayland compositor: keys, pictures, Qt's
  # Wayland platform
  sway wtype grim qt6-wayland
  # the end-to-end, smoke and install tests' runner
  python3-pytest
)
lint=(clang-format clang-tidy flake8 shellcheck nodejs node-typescript)
# LLVM by Debian's unversioned names, which stand for the release's own
# (clang-14 on Debian 12, clang-19 on 13).
fuzz=(clang libclang-rt-dev)
package=(dpkg-dev file desktop-file-utils appstream lintian man-db)
# The cross compilers, GoogleTest's sources, Wine (64- and 32-bit), the
# icon's .ico (imagemagick), and the MSI tools (wixl builds the packages,
# msitools reads and amends them, libmsi's Python bindings write their
# summary information).
windows=(
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 googletest wine wine64 wine32:i386 fonts-wine
  imagemagick wixl msitools gir1.2-libmsi-1.0 python3-gi
)

groups=("$@")
if [ ${#groups[@]} = 0 ]; then
  groups=(build desktop lint fuzz package windows)
fi
# Whatever the groups, the ru_RU.UTF-8 locale below is generated with it.
packages=(locales)
for g in "${groups[@]}"; do
  case $g in
    build) packages+=("${build[@]}") ;;
    desktop) packages+=("${desktop[@]}") ;;
    lint) packages+=("${lint[@]}") ;;
    fuzz) packages+=("${fuzz[@]}") ;;
    package) packages+=("${package[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    *) echo "setup.sh: no group '$g' (build, desktop, lint, fuzz, package, windows)" >&2; exit 2 ;;
  esac
done

sudo_cmd=()
if [ "$(id -u)" != 0 ]; then
  sudo_cmd=(sudo)
fi
# 32-bit Wine comes from Debian's i386 packages.
if [[ " ${groups[*]} " == *" windows "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
# With what Debian recommends beside them, as the tests were made on.
bash "$(dirname "$0")/apt-missing.sh" --with-recommends "${packages[@]}"

if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  "${sudo_cmd[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
