# SPDX-License-Identifier: MIT
# Linux on ARM64 (Debian's arm64) with g++-aarch64-linux-gnu; the programs
# run under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triple aarch64-linux-gnu)
set(QUADSOLVE_DEBIAN_ARCH arm64)
set(QUADSOLVE_QEMU_ARCH aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-arm-common.cmake)
