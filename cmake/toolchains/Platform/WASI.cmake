# SPDX-License-Identifier: MIT
# The WASI system for CMake 3.25, which knows none: programs are WebAssembly
# modules that a WASI host (Node here) runs, static libraries only.
set(WASI 1)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_STATIC_LIBRARY_PREFIX lib)
set(CMAKE_STATIC_LIBRARY_SUFFIX .a)
set_property(GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS FALSE)
