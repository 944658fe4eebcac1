# SPDX-License-Identifier: MIT
# The version resource of each Windows program, from one template
# (cmake/version.rc.in): Windows shows its FileDescription as the program's
# name in Task Manager, in the file's Properties and in "Open with", and
# Windows Installer compares the fixed file version when it replaces a
# file. Included once, from the top directory, on Windows only.
#
#   quadsolve_version_resource(TARGET DESCRIPTION text)
#     adds the resource to the executable TARGET: OriginalFilename is the
#     target's file name, InternalName the target's name, the versions are
#     PROJECT_VERSION's.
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

# TEXT as the body of an rc wide string: printable ASCII as it is, every
# other character (and the quote and the backslash) as \x and four hex
# digits, a character beyond U+FFFF as its two surrogates. windres takes
# the bytes of a wide string one at a time as code points, so UTF-8 text
# written into the .rc would come out as one garbage character per byte;
# and it reads at most four hex digits after \x, so an escape is never
# run into the digit after it.
function(quadsolve_rc_wide_text text out)
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" length)
  # if() compares decimal numbers only: the bounds below are decimal.
  set(result "")
  set(i 0)
  while(i LESS length)
    string(SUBSTRING "${hex}" ${i} 2 byte)
    math(EXPR i "${i} + 2")
    math(EXPR lead "0x${byte}")
    if(lead LESS 128)
      set(more 0)
      set(code ${lead})
      set(least 0)
    elseif(lead GREATER_EQUAL 194 AND lead LESS_EQUAL 223)
      set(more 1)
      math(EXPR code "${lead} & 0x1F")
      set(least 128)
    elseif(lead GREATER_EQUAL 224 AND lead LESS_EQUAL 239)
      set(more 2)
      math(EXPR code "${lead} & 0x0F")
      set(least 2048)
    elseif(lead GREATER_EQUAL 240 AND lead LESS_EQUAL 244)
      set(more 3)
      math(EXPR code "${lead} & 0x07")
      set(least 65536)
    else()
      message(FATAL_ERROR "version resource: \"${text}\" is not valid UTF-8")
    endif()
    while(more GREATER 0)
      if(i GREATER_EQUAL length)
        message(FATAL_ERROR "version resource: \"${text}\" is not valid UTF-8")
      endif()
      string(SUBSTRING "${hex}" ${i} 2 byte)
      math(EXPR i "${i} + 2")
      math(EXPR next "0x${byte}")
      if(next LESS 128 OR next GREATER 191)
        message(FATAL_ERROR "version resource: \"${text}\" is not valid UTF-8")
      endif()
      math(EXPR code "(${code} << 6) | (${next} & 0x3F)")
      math(EXPR more "${more} - 1")
    endwhile()
    if(code LESS least OR code GREATER 1114111
       OR (code GREATER_EQUAL 55296 AND code LESS_EQUAL 57343))
      message(FATAL_ERROR "version resource: \"${text}\" is not valid UTF-8")
    endif()
    if(code LESS 32 OR code EQUAL 127)
      message(FATAL_ERROR "version resource: \"${text}\" holds a control character")
    endif()
    if(code LESS 127 AND NOT code EQUAL 34 AND NOT code EQUAL 92)
      string(ASCII ${code} char)
      string(APPEND result "${char}")
      continue()
    endif()
    if(code GREATER_EQUAL 65536)
      math(EXPR high "0xD800 | ((${code} - 0x10000) >> 10)")
      math(EXPR low "0xDC00 | ((${code} - 0x10000) & 0x3FF)")
      set(units ${high} ${low})
    else()
      set(units ${code})
    endif()
    foreach(unit IN LISTS units)
      math(EXPR digits "${unit}" OUTPUT_FORMAT HEXADECIMAL)
      string(SUBSTRING "${digits}" 2 -1 digits)
      string(LENGTH "${digits}" count)
      while(count LESS 4)
        string(PREPEND digits 0)
        math(EXPR count "${count} + 1")
      endwhile()
      string(APPEND result "\\x${digits}")
    endforeach()
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(quadsolve_version_resource target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "")
  if(NOT arg_DESCRIPTION OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quadsolve_version_resource(${target} DESCRIPTION text)")
  endif()
  set(CompanyName quadsolve)
  set(FileDescription ${arg_DESCRIPTION})
  set(FileVersion ${PROJECT_VERSION})
  set(InternalName ${target})
  set(LegalCopyright "MIT License")
  set(OriginalFilename ${target}${CMAKE_EXECUTABLE_SUFFIX})
  set(ProductName quadsolve)
  set(ProductVersion ${PROJECT_VERSION})
  set(QS_VALUES "")
  foreach(name IN LISTS QUADSOLVE_RC_NAMES)
    quadsolve_rc_wide_text("${${name}}" wide)
    string(APPEND QS_VALUES "      VALUE \"${name}\", L\"${wide}\"\n")
    set_property(TARGET ${target} PROPERTY QUADSOLVE_RC_${name} "${${name}}")
  endforeach()
  set(QS_VERSION_COMMAS ${QUADSOLVE_VERSION_COMMAS})
  set(QS_LANGUAGE ${QUADSOLVE_RC_LANGUAGE})
  set(QS_CODEPAGE ${QUADSOLVE_RC_CODEPAGE})
  set(QS_BLOCK ${QUADSOLVE_RC_BLOCK})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
  configure_file(${QUADSOLVE_RC_TEMPLATE} ${rc} @ONLY)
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
