// SPDX-License-Identifier: MIT
#include "system_separator.h"

#ifdef QUADSOLVE_POINT_TABLE
#include "locale_name.h"
#else
#include "c_separator.h"
#endif

namespace quadsolve {

// The build picks the source: the compiled-in table, or the C library, where "" means the
// environment's locale.
DecimalSeparator system_decimal_separator() {
#ifdef QUADSOLVE_POINT_TABLE
  return decimal_separator_of_environment();
#else
  return decimal_separator_of_c_locale("");
#endif
}

} // namespace quadsolve
