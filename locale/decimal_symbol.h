// SPDX-License-Identifier: MIT
#pragma once

#include "decimal_separator.h"

#include <string_view>

namespace quadsolve {

// A decimal symbol as Windows gives it (up to three UTF-16 units): its
// first character when that is one UTF-16 unit that can serve as a
// separator, otherwise ".".
//   u","    -> ","     u"\u066B" -> the Arabic decimal separator
//   u""     -> "."     u"5"      -> "." (a digit)
//   u",."   -> ","     a surrogate pair -> "."
DecimalSeparator separator_from_decimal_symbol(std::u16string_view symbol) noexcept;

} // namespace quadsolve
