// SPDX-License-Identifier: MIT
#include "system_separator.h"

#include "decimal_symbol.h"

#include <windows.h>

#include <array>

namespace quadsolve {

// Asks Windows for the user's decimal symbol and passes its UTF-16 units, without the NUL, to the
// shared rule that picks the separator.
DecimalSeparator system_decimal_separator() {
  // LOCALE_SDECIMAL is at most three characters and a NUL.
  std::array<wchar_t, 8> buf{};
  const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buf.data(),
                                static_cast<int>(buf.size()));
  // The count includes the NUL: 0 is a failure, 1 an empty symbol, and "," gives 2.
  if (n <= 1) {
    return {};
  }
  std::array<char16_t, 8> units{};
  for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(n); ++i) {
    units[i] = static_cast<char16_t>(buf[i]);
  }
  return separator_from_decimal_symbol({units.data(), static_cast<std::size_t>(n - 1)});
}

} // namespace quadsolve
