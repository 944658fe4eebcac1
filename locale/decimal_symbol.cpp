// SPDX-License-Identifier: MIT
#include "decimal_symbol.h"

#include "utf8.h"

namespace quadsolve {

DecimalSeparator separator_from_decimal_symbol(std::u16string_view symbol) noexcept {
  // The first unit alone: half of a surrogate pair is not one character.
  const DecodedChar c = decode_utf16(symbol.substr(0, 1));
  if (!c.well_formed) {
    return {};
  }
  return DecimalSeparator::from_utf8(encode_utf8(c.code_point).view()).value_or(DecimalSeparator());
}

} // namespace quadsolve
