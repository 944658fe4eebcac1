# SPDX-License-Identifier: MIT
# The program's facts, from their one source data/app.json (which the
# Python generators read as well), as QUADSOLVE_* variables. Included
# before project(), whose version they give:
#   QUADSOLVE_NAME, QUADSOLVE_APP_ID, QUADSOLVE_VERSION, QUADSOLVE_RELEASED,
#   QUADSOLVE_DISPLAY_NAME_EN, QUADSOLVE_DISPLAY_NAME_RU,
#   QUADSOLVE_CLI_DISPLAY_NAME_RU, QUADSOLVE_SUMMARY_EN, QUADSOLVE_SUMMARY_RU,
#   QUADSOLVE_CLI_SUMMARY_EN,
#   QUADSOLVE_DEVELOPER, QUADSOLVE_CONTACT, QUADSOLVE_HOMEPAGE_DEFAULT,
#   QUADSOLVE_LICENSE
# and quadsolve_paragraphs() for the descriptions. A fact that is missing,
# or a changelog whose newest entry is not this version, stops the
# configuration: a package must never carry two versions.
include_guard(GLOBAL)

cmake_path(SET QUADSOLVE_FACTS_FILE NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../data/app.json")
file(READ "${QUADSOLVE_FACTS_FILE}" QUADSOLVE_FACTS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${QUADSOLVE_FACTS_FILE}")

# OUT: the text at the path KEY... in the facts, e.g. display_name ru.
function(quadsolve_fact out)
  list(JOIN ARGN "." key)
  string(JSON type ERROR_VARIABLE error TYPE "${QUADSOLVE_FACTS}" ${ARGN})
  if(error)
    message(FATAL_ERROR "${QUADSOLVE_FACTS_FILE}: no ${key}: ${error}")
  elseif(NOT type STREQUAL "STRING")
    message(FATAL_ERROR "${QUADSOLVE_FACTS_FILE}: ${key} is a ${type}, not a text")
  endif()
  string(JSON value GET "${QUADSOLVE_FACTS}" ${ARGN})
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# OUT: the description KEY (description: the window's, cli_description:
# quadsolve-cli's) in LANG (en, ru) as a list of its paragraphs, each
# one's lines joined by LINE_JOIN. The lines are kept as written, short
# enough for a Debian control file.
function(quadsolve_paragraphs out key lang line_join)
  string(JSON count ERROR_VARIABLE error LENGTH "${QUADSOLVE_FACTS}" ${key} ${lang})
  if(error)
    message(FATAL_ERROR "${QUADSOLVE_FACTS_FILE}: ${key}.${lang}: ${error}")
  endif()
  set(paragraphs)
  math(EXPR last "${count} - 1")
  foreach(p RANGE ${last})
    string(JSON lines LENGTH "${QUADSOLVE_FACTS}" ${key} ${lang} ${p})
    math(EXPR last_line "${lines} - 1")
    set(text "")
    foreach(l RANGE ${last_line})
      quadsolve_fact(line ${key} ${lang} ${p} ${l})
      if(line MATCHES ";")
        message(FATAL_ERROR "${QUADSOLVE_FACTS_FILE}: ${key}.${lang}: a semicolon in \"${line}\"")
      endif()
      if(l GREATER 0)
        string(APPEND text "${line_join}")
      endif()
      string(APPEND text "${line}")
    endforeach()
    list(APPEND paragraphs "${text}")
  endforeach()
  set(${out} "${paragraphs}" PARENT_SCOPE)
endfunction()

quadsolve_fact(QUADSOLVE_NAME name)
quadsolve_fact(QUADSOLVE_APP_ID app_id)
quadsolve_fact(QUADSOLVE_VERSION version)
quadsolve_fact(QUADSOLVE_RELEASED released)
quadsolve_fact(QUADSOLVE_DISPLAY_NAME_EN display_name en)
quadsolve_fact(QUADSOLVE_DISPLAY_NAME_RU display_name ru)
quadsolve_fact(QUADSOLVE_CLI_DISPLAY_NAME_RU cli_display_name ru)
quadsolve_fact(QUADSOLVE_SUMMARY_EN summary en)
quadsolve_fact(QUADSOLVE_SUMMARY_RU summary ru)
quadsolve_fact(QUADSOLVE_CLI_SUMMARY_EN cli_summary en)
quadsolve_fact(QUADSOLVE_DEVELOPER developer)
quadsolve_fact(QUADSOLVE_CONTACT contact)
quadsolve_fact(QUADSOLVE_HOMEPAGE_DEFAULT homepage)
quadsolve_fact(QUADSOLVE_LICENSE license)

# The Debian changelog is history and names each version itself: its
# newest entry must be this one.
cmake_path(SET changelog NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../packaging/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${changelog}")
file(STRINGS "${changelog}" newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^([^ ]+) \\(([^)]+)\\)")
  message(FATAL_ERROR "${changelog}: the first line names no package and version: ${newest}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL QUADSOLVE_NAME OR NOT CMAKE_MATCH_2 STREQUAL QUADSOLVE_VERSION)
  message(FATAL_ERROR "${changelog}: the newest entry is ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}, "
                      "but ${QUADSOLVE_FACTS_FILE} says ${QUADSOLVE_NAME} ${QUADSOLVE_VERSION}")
endif()
unset(changelog)
unset(newest)
