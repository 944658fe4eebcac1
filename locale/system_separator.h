// SPDX-License-Identifier: MIT
#pragma once

#include "decimal_separator.h"

namespace quadsolve {

// The user's decimal separator, which the window and quadsolve-cli both
// follow, read afresh at each call:
// - Linux: Qt's locale data for the environment's numeric locale (LC_ALL,
//   then LC_NUMERIC, then LANG, as QLocale::system() takes them), from a
//   table made at build time (decimal_separator_of_environment), so that
//   no C locale needs to be generated and no program needs Qt to know it;
// - Windows: the user's regional settings (GetLocaleInfoEx,
//   LOCALE_SDECIMAL);
// - a Linux build without Qt's data, and WASI: the C library's locale
//   (decimal_separator_of_c_locale). wasi-libc has no locale data, so
//   there it is always ".".
DecimalSeparator system_decimal_separator();

} // namespace quadsolve
