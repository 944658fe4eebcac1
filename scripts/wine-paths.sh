# shellcheck shell=bash
# shellcheck disable=SC2034 # the names are the sourcing scripts' to use
# SPDX-License-Identifier: MIT
# Where Debian's Wine keeps its loaders and its server: the one place the
# scripts (wine-run.sh, windows.sh) and the Python tests (tests/desktop.py)
# read them from. Plain NAME=VALUE lines, sourced by the shell and parsed by
# Python alike: no quoting, no expansion.
WINE_LOADER_64=/usr/lib/wine/wine64
WINE_LOADER_32=/usr/lib/wine/wine
WINESERVER=/usr/lib/wine/wineserver
