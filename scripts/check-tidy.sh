#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy with .clang-tidy over the program's own sources (solver,
# locale, windows, shell, cli, and the page's module): the Linux build's
# files on the dev build's compile commands, the Windows build's on the
# windows-x64 cross build's, with mingw-w64's C++ library, and the module
# on the web build's, for wasm32 with its libc++. Any finding fails.
# usage: scripts/check-tidy.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
ours() {
  python3 -c '
import json, os, sys
root = os.getcwd() + "/"
for e in json.load(open(sys.argv[1])):
    f = os.path.normpath(os.path.join(e["directory"], e["file"]))
    rel = f[len(root):] if f.startswith(root) else ""
    if rel.split("/")[0] in ("solver", "locale", "windows", "shell", "cli"):
        print(rel)' "$1/compile_commands.json" | sort -u
}
ours "$build" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet --warnings-as-errors='*' 2>/dev/null

# The Windows sources as the cross build compiles them. Handles are pointer
# typedefs (a const HWND is what is meant) and messages carry pointers in
# integers by the API's design: those two checks stay off there.
# A tree of its own: CI builds and tests the Windows programs meanwhile.
windows=build/tidy-windows-x64
cmake --preset windows-x64 -B "$windows" >/dev/null
cmake --build "$windows" --target quadsolve_form_table >/dev/null
cxx_dirs=(/usr/lib/gcc/x86_64-w64-mingw32/*-posix/include/c++)
cxx=${cxx_dirs[0]}
[ -d "$cxx" ] || { echo "check-tidy.sh: no posix mingw-w64 C++ headers" >&2; exit 1; }
ours "$windows" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$windows" --quiet --warnings-as-errors='*' \
  --checks='-misc-misplaced-const,-performance-no-int-to-ptr' \
  --extra-arg=-nostdinc++ --extra-arg=-isystem"$cxx" \
  --extra-arg=-isystem"$cxx/x86_64-w64-mingw32" --extra-arg=-isystem"$cxx/backward" 2>/dev/null

# The page's module as the web build compiles it (wasm32-wasi, libc++): a
# tree of its own, configured only, for its compile commands.
bash scripts/apt-missing.sh clang lld wasi-libc libc++-dev-wasm32 libclang-rt-dev-wasm32 binaryen zopfli nodejs
web=build/tidy-web
cmake --preset web -B "$web" >/dev/null
clang-tidy -p "$web" --quiet --warnings-as-errors='*' web/module/quadsolve_module.cpp 2>/dev/null
