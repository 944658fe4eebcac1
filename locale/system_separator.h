// SPDX-License-Identifier: MIT
#pragma once

#include "decimal_separator.h"

class QLocale;

namespace quadsolve {

// The decimal separator of a locale: its decimal point when that is one
// character that can serve as a separator, otherwise ".".
//   de_DE -> ","    en_US -> "."    C -> "."
DecimalSeparator decimal_separator_of(const QLocale &locale);

// The user's decimal separator, from QLocale::system() (LC_ALL, then
// LC_NUMERIC, then LANG on Unix; no generated C locales are needed).
DecimalSeparator system_decimal_separator();

} // namespace quadsolve
