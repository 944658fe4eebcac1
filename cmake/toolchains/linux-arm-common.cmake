# SPDX-License-Identifier: MIT
# Cross-building for Linux on ARM with Debian's cross compiler; the file for
# each architecture sets CMAKE_SYSTEM_PROCESSOR, the triple, Debian's name
# for the architecture and qemu's first. The target's Qt and whatever it
# needs at run time come from Debian's packages for that architecture,
# unpacked into a root of their own (scripts/arm-root.sh); the compiler
# keeps its own C and C++ libraries (libc6-dev-*-cross), the same versions
# as the root's. The programs and tests run under qemu-user with that root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(QUADSOLVE_TARGET_ROOT "${CMAKE_CURRENT_LIST_DIR}/../../build/arm-root/${QUADSOLVE_DEBIAN_ARCH}/root"
    CACHE PATH "Debian's packages for the target, unpacked (scripts/arm-root.sh)")
cmake_path(NORMAL_PATH QUADSOLVE_TARGET_ROOT)
# The checks CMake compiles see the same root.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUADSOLVE_TARGET_ROOT)
if(NOT EXISTS "${QUADSOLVE_TARGET_ROOT}/usr/lib/${triple}")
  message(FATAL_ERROR "no target root at ${QUADSOLVE_TARGET_ROOT}: run scripts/arm-root.sh ${QUADSOLVE_DEBIAN_ARCH}")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${QUADSOLVE_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No build RPATH into the root: qemu's -L finds the target's libraries there
# already, and the installed programs would keep the root's path (which
# differs from one checkout to the next) in their string table after CMake
# takes the RPATH out.
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
# moc, uic and rcc are the build machine's (qt6-base-dev-tools).
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)
# qemu 7.2 maps the target's paths into the root (-L) for most calls but
# not for faccessat2, with which Qt checks its plugin folder: the folder is
# given as the build machine sees it. In the cache, where scripts/arm.sh
# reads it to run the packaged programs the same way.
set(CMAKE_CROSSCOMPILING_EMULATOR
    qemu-${QUADSOLVE_QEMU_ARCH} -L ${QUADSOLVE_TARGET_ROOT} -E
    QT_PLUGIN_PATH=${QUADSOLVE_TARGET_ROOT}/usr/lib/${triple}/qt6/plugins
    CACHE STRING "How the target's programs run here: qemu-user with the target's root" FORCE)
