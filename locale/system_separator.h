// SPDX-License-Identifier: MIT
#pragma once

#include "decimal_separator.h"

#include <string_view>

namespace quadsolve {

// The user's decimal separator, as the window and quadsolve-cli follow it:
// from QLocale::system() on Linux (LC_ALL, then LC_NUMERIC, then LANG; no
// generated C locales are needed), from the user's regional settings
// (GetLocaleInfoEx, LOCALE_SDECIMAL) on Windows.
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

// The decimal separator of a locale: its decimal point when that is one
// character that can serve as a separator, otherwise ".".
//   de_DE -> ","    en_US -> "."    C -> "."
DecimalSeparator decimal_separator_of(const QLocale &locale);

} // namespace quadsolve
#endif
