// SPDX-License-Identifier: MIT
#pragma once

#include "decimal_separator.h"

#include <string_view>

namespace quadsolve {

// The user's decimal separator, as the window and quadsolve-cli follow it:
// from QLocale::system() on Linux (LC_ALL, then LC_NUMERIC, then LANG; no
// generated C locales are needed), from the user's regional settings
// (GetLocaleInfoEx, LOCALE_SDECIMAL) on Windows. A Linux build without Qt
// asks the C library (decimal_separator_of_c_locale of the environment's
// locale), and so does a WASI build, where the C library has no locale
// data and the answer is always ".".
DecimalSeparator system_decimal_separator();

// A decimal symbol as Windows gives it (up to three UTF-16 units): its
// first character when that is one UTF-16 unit that can serve as a
// separator, otherwise ".".
//   u","    -> ","     u"\u066B" -> the Arabic decimal separator
//   u""     -> "."     u"5"      -> "." (a digit)
//   u",."   -> ","     a surrogate pair -> "."
DecimalSeparator separator_from_decimal_symbol(std::u16string_view symbol) noexcept;

} // namespace quadsolve

#ifndef _WIN32
class QLocale;

namespace quadsolve {

// The decimal point of a locale the C library has generated, by its name
// ("" is the environment's: LC_ALL, then LC_NUMERIC, then LANG), when that
// is one character that can serve as a separator, otherwise ".". A locale
// that is not generated is the C locale, and so is its point.
//   "ru_RU.UTF-8" -> ","   "C" -> "."   "xx_XX.UTF-8" -> "."
// A point outside ASCII counts only in a UTF-8 locale, whose bytes are the
// separator's own.
DecimalSeparator decimal_separator_of_c_locale(const char *name) noexcept;

// The decimal separator of a locale: its decimal point when that is one
// character that can serve as a separator, otherwise ".".
//   de_DE -> ","    en_US -> "."    C -> "."
DecimalSeparator decimal_separator_of(const QLocale &locale);

} // namespace quadsolve
#endif
