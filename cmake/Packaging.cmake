# SPDX-License-Identifier: MIT
# The Debian packages: `cpack` in a build of the release preset, or of an
# ARM one (scripts/package.sh). One package a program, by install
# component, as Debian splits a program's command-line tool from its
# window: quadsolve-cli (the CLI and its manual page, the C library its
# only dependency, for servers, containers and scripts) and quadsolve (the
# window, its desktop entry, AppStream metadata, icons and manual page).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QUADSOLVE_NAME})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli window)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME ${QUADSOLVE_NAME}-cli)
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME ${QUADSOLVE_NAME})
set(CPACK_PACKAGE_VENDOR ${QUADSOLVE_DEVELOPER})
set(CPACK_PACKAGE_CONTACT "${QUADSOLVE_DEVELOPER} <${QUADSOLVE_CONTACT}>")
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
  # armhf's libraries changed their ABI between Debian 12 and 13 (64-bit
  # time_t under the same names), so its package is one per release, built
  # against that release's root (the build machine's archive), and says
  # which in its version: 0.2.0+deb12, 0.2.0+deb13. The later release's
  # sorts higher, so that an upgraded system takes it.
  if(QUADSOLVE_DEBIAN_ARCH STREQUAL "armhf")
    file(STRINGS /etc/os-release release_id REGEX "^VERSION_ID=")
    string(REGEX REPLACE "^VERSION_ID=\"?([0-9]+)\"?$" "\\1" release_id "${release_id}")
    if(NOT release_id MATCHES "^[0-9]+$")
      message(FATAL_ERROR "the armhf package is built per Debian release, and /etc/os-release names none")
    endif()
    set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}+deb${release_id}")
  endif()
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
if(NOT CPACK_DEBIAN_PACKAGE_VERSION)
  set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
endif()
# The window's package: what Qt loads at run time, never linked: the X11
# platform plugin (Wayland's is qt6-wayland's, which Debian 13's Qt
# recommends; without it XWayland serves the window), and the fonts the
# form is fitted to: Liberation has the stored faces' metrics and
# Cyrillic. An alternative such as DejaVu would be satisfied by what
# fontconfig already brings, and the window would come up wider than
# designed. The window icon is built in as PNGs, so no SVG icon engine is
# needed. And quadsolve-cli of the same build: the window does not run
# it, but 0.1.0's single package held both, and an upgrade must not take
# the CLI away; apt installs it with the window, as it is small and needs
# nothing the window does not.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-liberation, ${QUADSOLVE_NAME}-cli (= ${CPACK_DEBIAN_PACKAGE_VERSION})")
# The CLI's files were the window's package's up to 0.1.0: an upgrade
# unpacks the new quadsolve-cli over them, which dpkg allows only where the
# old package is to be replaced.
set(CPACK_DEBIAN_CLI_PACKAGE_BREAKS "${QUADSOLVE_NAME} (<< 0.2.0~)")
set(CPACK_DEBIAN_CLI_PACKAGE_REPLACES "${QUADSOLVE_NAME} (<< 0.2.0~)")
# Each package's description: its synopsis on the first line, then its
# paragraphs. A Debian synopsis is a phrase, not a sentence: no capital.
# CPack would put CPACK_PACKAGE_DESCRIPTION_SUMMARY, one for all packages,
# before each description unless that summary is CPack's own default.
function(quadsolve_debian_description out summary key)
  string(SUBSTRING "${summary}" 0 1 first)
  string(TOLOWER "${first}" first)
  string(SUBSTRING "${summary}" 1 -1 rest)
  # CPack indents each line and turns an empty one into the paragraph mark.
  quadsolve_paragraphs(paragraphs ${key} en "\n")
  list(JOIN paragraphs "\n\n" text)
  set(${out} "${first}${rest}\n${text}" PARENT_SCOPE)
endfunction()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
quadsolve_debian_description(CPACK_DEBIAN_WINDOW_DESCRIPTION "${QUADSOLVE_SUMMARY_EN}" description)
quadsolve_debian_description(CPACK_DEBIAN_CLI_DESCRIPTION "${QUADSOLVE_CLI_SUMMARY_EN}" cli_description)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
