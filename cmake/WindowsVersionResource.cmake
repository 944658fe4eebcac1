# SPDX-License-Identifier: MIT
# The version resource of each Windows program, from one template
# (cmake/version.rc.in, filled by version_resource.py): Windows shows its
# FileDescription as the program's name in Task Manager, in the file's
# Properties and in "Open with", and Windows Installer compares the fixed
# file version when it replaces a file. Included once, from the top directory, on Windows only.
#
#   quadsolve_version_resource(TARGET DESCRIPTION text)
#     adds the resource to the executable TARGET: OriginalFilename is the
#     target's file name, InternalName the target's name, the versions are
#     PROJECT_VERSION's, the names and the licence the program's facts.
#   quadsolve_version_expectations(HEADER)
#     writes, for the test that reads the resources back, what every
#     program given a resource above must hold, as UTF-16 literals.
include_guard(GLOBAL)
enable_language(RC)

# Russian, Unicode: the one string table and the translation that names it.
set(QUADSOLVE_RC_LANGUAGE 0x0419)
set(QUADSOLVE_RC_CODEPAGE 1200)
set(QUADSOLVE_RC_BLOCK 041904B0)
# The four parts of the fixed version, and the dotted form the manifest's
# assemblyIdentity wants.
set(QUADSOLVE_VERSION_PARTS)
foreach(part MAJOR MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    list(APPEND QUADSOLVE_VERSION_PARTS 0)
  else()
    list(APPEND QUADSOLVE_VERSION_PARTS ${PROJECT_VERSION_${part}})
  endif()
endforeach()
list(JOIN QUADSOLVE_VERSION_PARTS "," QUADSOLVE_VERSION_COMMAS)
list(JOIN QUADSOLVE_VERSION_PARTS "." QUADSOLVE_VERSION_QUAD)
# The names in the order the string table lists them.
set(QUADSOLVE_RC_NAMES CompanyName FileDescription FileVersion InternalName LegalCopyright
                       OriginalFilename ProductName ProductVersion)
set(QUADSOLVE_RC_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/version.rc.in)
set(QUADSOLVE_RC_WRITER ${CMAKE_CURRENT_LIST_DIR}/version_resource.py)

# TEXT as a JSON string, for version_resource.py, which writes the rc
# file's wide strings: a control character is refused there.
function(quadsolve_json_text text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(quadsolve_version_resource target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "")
  if(NOT arg_DESCRIPTION OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quadsolve_version_resource(${target} DESCRIPTION text)")
  endif()
  set(CompanyName ${QUADSOLVE_NAME})
  set(FileDescription ${arg_DESCRIPTION})
  set(FileVersion ${PROJECT_VERSION})
  set(InternalName ${target})
  set(LegalCopyright "${QUADSOLVE_LICENSE} License")
  set(OriginalFilename ${target}${CMAKE_EXECUTABLE_SUFFIX})
  set(ProductName ${QUADSOLVE_NAME})
  set(ProductVersion ${PROJECT_VERSION})
  set(strings "[]")
  set(i 0)
  foreach(name IN LISTS QUADSOLVE_RC_NAMES)
    quadsolve_json_text("${${name}}" text)
    string(JSON strings SET "${strings}" ${i} "[\"${name}\", ${text}]")
    math(EXPR i "${i} + 1")
    set_property(TARGET ${target} PROPERTY QUADSOLVE_RC_${name} "${${name}}")
  endforeach()
  # The template's other fields are ASCII: configured here, with the
  # placeholder of the string table kept for version_resource.py.
  set(QS_VERSION_COMMAS ${QUADSOLVE_VERSION_COMMAS})
  set(QS_LANGUAGE ${QUADSOLVE_RC_LANGUAGE})
  set(QS_CODEPAGE ${QUADSOLVE_RC_CODEPAGE})
  set(QS_BLOCK ${QUADSOLVE_RC_BLOCK})
  set(QS_VALUES "@QS_VALUES@")
  set(rc_in ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc.in)
  configure_file(${QUADSOLVE_RC_TEMPLATE} ${rc_in} @ONLY)
  # Rewritten only when it changes, so that the resource is rebuilt only then.
  set(values ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.json)
  file(CONFIGURE OUTPUT ${values} CONTENT "${strings}\n" @ONLY)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
  add_custom_command(OUTPUT ${rc}
                     COMMAND ${Python3_EXECUTABLE} ${QUADSOLVE_RC_WRITER} ${rc_in} ${values} ${rc}
                     DEPENDS ${QUADSOLVE_RC_WRITER} ${rc_in} ${values} VERBATIM)
  target_sources(${target} PRIVATE ${rc})
  set_property(GLOBAL APPEND PROPERTY QUADSOLVE_RC_TARGETS ${target})
endfunction()

# TEXT as the body of a C++ wide literal: the compiler turns the UTF-8 into
# UTF-16 itself, a way independent of the one the resources take above.
function(quadsolve_cpp_wide_text text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "L\"${text}\"" PARENT_SCOPE)
endfunction()

function(quadsolve_version_expectations header)
  get_property(targets GLOBAL PROPERTY QUADSOLVE_RC_TARGETS)
  list(LENGTH targets program_count)
  list(LENGTH QUADSOLVE_RC_NAMES value_count)
  list(JOIN QUADSOLVE_VERSION_PARTS ", " parts)
  set(programs "")
  foreach(target IN LISTS targets)
    get_target_property(file_name ${target} QUADSOLVE_RC_OriginalFilename)
    quadsolve_cpp_wide_text("${file_name}" literal)
    string(APPEND programs "    {${literal},\n     {{\n")
    foreach(name IN LISTS QUADSOLVE_RC_NAMES)
      get_target_property(value ${target} QUADSOLVE_RC_${name})
      quadsolve_cpp_wide_text("${value}" literal)
      string(APPEND programs "         {L\"${name}\", ${literal}},\n")
    endforeach()
    string(APPEND programs "     }}},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${header} @ONLY CONTENT [[
// Written by CMake (cmake/WindowsVersionResource.cmake): what the version
// resource of each Windows program must hold.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace quadsolve::version_expectations {
struct Value {
  const wchar_t *name;
  const wchar_t *text;
};
struct Program {
  const wchar_t *file_name;
  std::array<Value, @value_count@> values;
};
inline constexpr std::uint16_t kLanguage = @QUADSOLVE_RC_LANGUAGE@;
inline constexpr std::uint16_t kCodePage = @QUADSOLVE_RC_CODEPAGE@;
inline constexpr const wchar_t *kBlock = L"@QUADSOLVE_RC_BLOCK@";
inline constexpr std::array<std::uint16_t, 4> kVersion{@parts@};
inline constexpr std::array<Program, @program_count@> kPrograms{{
@programs@}};
} // namespace quadsolve::version_expectations
]])
endfunction()
