# SPDX-License-Identifier: MIT
# A Debian package of both programs: `cpack` in a build of the release
# preset, or of an ARM one (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quadsolve)
set(CPACK_PACKAGE_VENDOR "The quadsolve developers")
set(CPACK_PACKAGE_CONTACT "The quadsolve developers <developers@quadsolve.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CMAKE_CROSSCOMPILING)
  # Else the package would be labelled with the build machine's
  # architecture.
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${QUADSOLVE_DEBIAN_ARCH})
  # dpkg-shlibdeps looks for the programs' libraries in the target's root
  # and asks that root's package database (scripts/arm-root.sh) which
  # packages hold them and which versions their symbols need. Without
  # both it finds no package for a single library, and CPack's
  # --ignore-missing-info would turn that into a Depends without them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${QUADSOLVE_TARGET_ROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}
                                                  ${QUADSOLVE_TARGET_ROOT}/lib/${CMAKE_LIBRARY_ARCHITECTURE})
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack-target.cmake)
  file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
       "set(ENV{DPKG_ADMINDIR} \"${QUADSOLVE_TARGET_ROOT}/var/lib/dpkg\")\n"
       "set(ENV{DEB_HOST_ARCH} ${QUADSOLVE_DEBIAN_ARCH})\n")
endif()
# Loaded at run time, never linked: the X11 platform plugin (Wayland's is
# qt6-wayland's, not needed: on a Wayland desktop XWayland serves the window),
# and fonts with Cyrillic glyphs for the form. The window icon is built in
# as PNGs, so no SVG icon engine is needed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation | fonts-dejavu-core")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exact solver of the quadratic equation")
# CPack indents each line and turns an empty one into the paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "quadsolve solves a*x^2 + b*x + c = 0 in a small window: type the three
coefficients, press the solve button, and read the discriminant and the
real roots. The arithmetic runs in 80-bit extended precision and numbers
are shown rounded on their stored binary value.

quadsolve-cli gives the same solver to scripts, with a batch mode that
answers one JSON object per input line.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
