// SPDX-License-Identifier: MIT
#pragma once

#include "decimal_separator.h"

namespace quadsolve {

// The decimal point of a locale the C library has generated, by its name
// ("" is the environment's: LC_ALL, then LC_NUMERIC, then LANG), when that
// is one character that can serve as a separator, otherwise ".". A locale
// that is not generated is the C locale, and so is its point.
//   "ru_RU.UTF-8" -> ","   "C" -> "."   "xx_XX.UTF-8" -> "."
// A point outside ASCII counts only in a UTF-8 locale, whose bytes are the
// separator's own.
DecimalSeparator decimal_separator_of_c_locale(const char *name) noexcept;

} // namespace quadsolve
