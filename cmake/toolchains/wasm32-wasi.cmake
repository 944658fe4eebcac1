# SPDX-License-Identifier: MIT
# Cross-building for WebAssembly with WASI on Debian's packages: the
# release's default clang and lld (unversioned: clang-14 on Debian 12,
# clang-19 on 13), wasi-libc, libc++ and libc++abi built for wasm32
# (libc++-dev-wasm32) and compiler-rt's builtins (libclang-rt-dev-wasm32).
# Programs are WASI commands
# (quadsolve-cli.wasm), run by Node under tests/web/run_wasi.mjs; the
# page's module is a reactor (web/CMakeLists.txt).
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# CMake 3.25 has no platform file of its own for WASI: ours
# (Platform/WASI.cmake) sets the suffix again after CMake's generic
# defaults have cleared it.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_EXECUTABLE_SUFFIX .wasm)

set(triple wasm32-wasi)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})

# Debian lays wasi-libc out as a multiarch part of /usr (dpkg -L
# wasi-libc: /usr/include/wasm32-wasi, /usr/lib/wasm32-wasi, where
# the wasm32 libc++ adds its headers and libraries too). Without a
# sysroot clang would also search the build machine's /usr/include and
# /usr/local/include; the sysroot is a directory of links to those two
# folders alone.
set(sysroot ${CMAKE_BINARY_DIR}/wasi-sysroot)
foreach(part IN ITEMS include lib)
  if(NOT EXISTS ${sysroot}/${part}/${triple})
    file(MAKE_DIRECTORY ${sysroot}/${part})
    file(CREATE_LINK /usr/${part}/${triple} ${sysroot}/${part}/${triple} SYMBOLIC)
  endif()
endforeach()
set(CMAKE_SYSROOT ${sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wasm32 libc++abi has no __cxa_throw: no exceptions, and so none
# of the solver's throwing functions. The stack comes first in memory,
# so that one that overflows traps below address 0 instead of running
# into the static data.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
# Optimised across files, whole (full LTO): a smaller module than thin
# LTO's (by 3 KB).
# CMake's own switch for it asks clang for thin LTO.
set(CMAKE_CXX_FLAGS_RELEASE_INIT -flto=full)
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT -flto=full)
set(CMAKE_EXE_LINKER_FLAGS_INIT -Wl,--stack-first)
# Debian's wasm32 libc and libc++ carry their DWARF, which a page would
# download for nothing (two thirds of the module).
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT -Wl,--strip-debug)
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT -Wl,--strip-debug)
set(QUADSOLVE_EXCEPTIONS OFF CACHE BOOL "Build the solver's throwing functions (off where C++ cannot throw)")

# ctest runs a WASI command through Node's node:wasi.
find_program(QUADSOLVE_NODE NAMES node nodejs REQUIRED)
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUADSOLVE_NODE} ${root}/tests/web/run_wasi.mjs)
