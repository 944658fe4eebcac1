# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# The reference program that other builds' output is held to: the dev
# preset's quadsolve-cli, x86-64 on the x87 unit. Sourced from the
# repository's top folder.
#   DEV_CLI            its path
#   dev_cli JOBS       builds it if it is missing, with JOBS build jobs,
#                      configuring the dev tree if needed
DEV_CLI=build/dev/cli/quadsolve-cli
dev_cli() {
  if [ ! -x "$DEV_CLI" ]; then
    cmake --preset dev >/dev/null
    cmake --build --preset dev -j "$1" --target quadsolve-cli
  fi
}
