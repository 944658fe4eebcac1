# SPDX-License-Identifier: MIT
# Linux on 32-bit ARM (Debian's armhf: ARMv7, hardware floating point) with
# g++-arm-linux-gnueabihf; the programs run under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(triple arm-linux-gnueabihf)
set(QUADSOLVE_DEBIAN_ARCH armhf)
set(QUADSOLVE_QEMU_ARCH arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-arm-common.cmake)
