// SPDX-License-Identifier: MIT
#pragma once

#include "decimal_separator.h"

#include <string_view>

namespace quadsolve {

// The decimal separator that Qt's locale data gives a locale name, read as
// QLocale reads it, without Qt: from a table made at build time from the
// Qt the window is built with (make_point_table.cpp), so that a program
// without Qt follows the same locale as the window on every machine, with
// or without the C library's locale data. No allocation, no throw.
//
// The name is language[_Script][_TERRITORY][.codeset][@modifier], the
// parts split by "_" or "-": the codeset and modifier do not count, the
// language and territory in either case, the script in its own ("Latn"),
// and a part Qt does not know is left out, as Qt leaves it out. An
// unknown language is the C locale. The separator is the locale's decimal
// point where that can serve as one, otherwise ".".
//   "ru_RU.UTF-8" -> ","         "de_CH" -> "."         "de" -> ","
//   "sr_Latn_BA"  -> ","         "ar_EG" -> "\u066B"    "de_US" -> ","
//   "C" -> "."   "POSIX" -> "."   "" -> "."   "xx_YY" -> "."
DecimalSeparator decimal_separator_of_locale_name(std::string_view name) noexcept;

// The same for the environment's numeric locale, as QLocale::system()
// takes it: the first of LC_ALL, LC_NUMERIC and LANG that is set and not
// empty, else C.
DecimalSeparator decimal_separator_of_environment() noexcept;

} // namespace quadsolve
