#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web preset with Debian's WebAssembly toolchain (its default
# clang for wasm32-wasi, wasi-libc, libc++): the page's module quadsolve.wasm and
# quadsolve-cli as a WASI program, runs their tests under Node (ctest
# --preset web), then holds the WASI quadsolve-cli's output to the x86-64
# program's on a million lines; last, the page (build/web/site/, built with
# the preset) end to end in Chromium, Firefox ESR and WebKitGTK (the
# preset's e2e test). With
# --build-only it installs what the site needs, builds it and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=false
if [ "${1:-}" = --build-only ]; then
  build_only=true
fi
if $build_only; then
  bash scripts/setup.sh build
else
  bash scripts/setup.sh build desktop
fi

# binaryen's wasm-opt, found on the PATH, is run by clang's link step;
# zopfli's zopflipng recompresses the site's PNG icons.
# The page's tests: Chromium and its driver with Debian's selenium; Firefox
# ESR (driven through its own Marionette); WebKitGTK's WebDriver, and its
# engine through python3-gi for a bare view (on setup.sh's Xvfb).
# LLVM by Debian's unversioned names, as in setup.sh: libc++-dev-wasm32
# brings the release's libc++ and libc++abi for wasm32. Node runs the
# WASI programs, and the build looks for it.
packages=(clang lld wasi-libc libc++-dev-wasm32 libclang-rt-dev-wasm32 binaryen zopfli nodejs)
if ! $build_only; then
  packages+=(chromium chromium-driver python3-selenium firefox-esr webkit2gtk-driver
             gir1.2-webkit2-4.1 python3-gi)
fi
bash scripts/apt-missing.sh "${packages[@]}"

cmake --preset web
cmake --build --preset web -j2
# scripts/run.sh --web wants the site alone.
if $build_only; then
  exit 0
fi
ctest --preset web --label-exclude e2e
# Byte for byte the x86-64 program's output, on a million lines.
. scripts/dev-cli.sh
dev_cli 2
python3 tests/cli/identity.py "$DEV_CLI" \
  node tests/web/run_wasi.mjs build/web/cli/quadsolve-cli.wasm

# The page in the three engines (ctest's web.page).
ctest --preset web --label-regex e2e
