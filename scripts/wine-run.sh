#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine in a prefix of the build's own, made on
# first use (once per build tree: making one takes half a minute). CMake
# uses this as the cross builds' emulator, so ctest runs every test exe
# under Wine. Without a program, only makes the prefix: the scripts make it
# before ctest, whose discovery of a test exe's cases has a time limit that
# a prefix made under emulation could use up.
#   usage: scripts/wine-run.sh PREFIX_DIR 32|64 [PROGRAM.exe [ARGS...]]
set -euo pipefail
. "$(dirname "$0")/wine-paths.sh"
prefix=$(realpath -m "$1") # Wine wants an absolute path
bits=$2
shift 2
case $bits in
  64) loader=$WINE_LOADER_64 ;;
  32) loader=$WINE_LOADER_32 ;;
  *) echo "wine-run.sh: 32 or 64, not '$bits'" >&2; exit 2 ;;
esac
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers: none of our programs needs them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ "$bits" = 32 ]; then
  export WINEARCH=win32
else
  export WINEARCH=win64
fi
if [ ! -f "$prefix/.quadsolve-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    # Tests run in parallel: one of them makes the prefix, the others wait.
    flock 9
    if [ ! -f "$prefix/.quadsolve-ready" ]; then
      "$loader" wineboot --init >/dev/null 2>&1
      "$WINESERVER" -w
      touch "$prefix/.quadsolve-ready"
    fi
  ) 9>"$prefix.lock"
fi
[ $# -gt 0 ] || exit 0
exec "$loader" "$@"
