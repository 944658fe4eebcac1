# SPDX-License-Identifier: MIT
# The program's icon, rendered once from its SVG into every size that a
# window, a package or the site takes, by the one target quadsolve_icons.
# Included from the top directory, so that every folder sees:
#   QUADSOLVE_ICON_SVG            the drawing itself (the theme's scalable
#                                 icon, the site's "any" size)
#   QUADSOLVE_ICON_DIR            where SIZExSIZE.png lies for each size of
#     QUADSOLVE_ICON_THEME_SIZES  the hicolor theme's, 16 to 256 pixels
#     QUADSOLVE_ICON_WEB_SIZES    the web app manifest's, 192 and 512
#   QUADSOLVE_ICON_ICO            on Windows, the icon resource: 16, 32, 48
#                                 and 256 pixels, and a 32 x 32 image in 16
#                                 colours for the oldest displays
# A target that takes one of them depends on quadsolve_icons.
include_guard(GLOBAL)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(QUADSOLVE_ICON_SVG ${PROJECT_SOURCE_DIR}/shell/icons/quadsolve.svg)
set(QUADSOLVE_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(QUADSOLVE_ICON_THEME_SIZES 16 24 32 48 64 128 256)
set(QUADSOLVE_ICON_WEB_SIZES 192 512)

set(quadsolve_icon_files)
foreach(size IN LISTS QUADSOLVE_ICON_THEME_SIZES QUADSOLVE_ICON_WEB_SIZES)
  set(png ${QUADSOLVE_ICON_DIR}/${size}x${size}.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${QUADSOLVE_ICON_DIR}
                     COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png}
                             ${QUADSOLVE_ICON_SVG}
                     DEPENDS ${QUADSOLVE_ICON_SVG} VERBATIM)
  list(APPEND quadsolve_icon_files ${png})
endforeach()

if(WIN32)
  find_program(MAGICK_CONVERT convert REQUIRED)
  set(QUADSOLVE_ICON_ICO ${QUADSOLVE_ICON_DIR}/quadsolve.ico)
  set(bmp ${QUADSOLVE_ICON_DIR}/32x32-16colours.bmp)
  add_custom_command(OUTPUT ${bmp}
                     COMMAND ${MAGICK_CONVERT} ${QUADSOLVE_ICON_DIR}/32x32.png -colors 16
                             -type Palette BMP3:${bmp}
                     DEPENDS ${QUADSOLVE_ICON_DIR}/32x32.png VERBATIM)
  set(pngs)
  foreach(size 16 32 48 256)
    list(APPEND pngs ${QUADSOLVE_ICON_DIR}/${size}x${size}.png)
  endforeach()
  add_custom_command(OUTPUT ${QUADSOLVE_ICON_ICO}
                     COMMAND ${MAGICK_CONVERT} ${pngs} ${bmp} ${QUADSOLVE_ICON_ICO}
                     DEPENDS ${pngs} ${bmp} VERBATIM)
  list(APPEND quadsolve_icon_files ${QUADSOLVE_ICON_ICO})
  unset(bmp)
  unset(pngs)
endif()

add_custom_target(quadsolve_icons DEPENDS ${quadsolve_icon_files})
unset(quadsolve_icon_files)
