# SPDX-License-Identifier: MIT
# Cross-building for Windows on Debian with mingw-w64, POSIX threads; the
# file for each architecture sets CMAKE_SYSTEM_PROCESSOR first. The
# programs are linked statically against libstdc++, libgcc and
# winpthreads, so that they need no DLL beyond Windows' own.
set(CMAKE_SYSTEM_NAME Windows)
set(triple ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No link time in the PE header: the same sources give the same program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
# No symbols in the shipped programs: they would double their size.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
