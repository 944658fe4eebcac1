// SPDX-License-Identifier: MIT
#include "system_separator.h"

#include <array>
#include <cstdint>

namespace quadsolve {

DecimalSeparator separator_from_decimal_symbol(std::u16string_view symbol) noexcept {
  if (symbol.empty()) {
    return {};
  }
  const auto u = static_cast<std::uint32_t>(symbol.front());
  if (u >= 0xD800U && u <= 0xDFFFU) {
    return {}; // half of a surrogate pair: not one unit
  }
  // One UTF-16 unit is at most three bytes of UTF-8.
  std::array<char, 3> utf8{};
  std::size_t n = 0;
  if (u < 0x80U) {
    utf8[n++] = static_cast<char>(u);
  } else if (u < 0x800U) {
    utf8[n++] = static_cast<char>(0xC0U | (u >> 6U));
    utf8[n++] = static_cast<char>(0x80U | (u & 0x3FU));
  } else {
    utf8[n++] = static_cast<char>(0xE0U | (u >> 12U));
    utf8[n++] = static_cast<char>(0x80U | ((u >> 6U) & 0x3FU));
    utf8[n++] = static_cast<char>(0x80U | (u & 0x3FU));
  }
  return DecimalSeparator::from_utf8({utf8.data(), n}).value_or(DecimalSeparator());
}

} // namespace quadsolve
