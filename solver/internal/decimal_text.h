// SPDX-License-Identifier: MIT
#pragma once

#include "decimal_separator.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quadsolve {

// The pieces of a text that matches the grammar of text_to_float.h, as
// views into it. The exponent is the one read (below 500 plus a digit).
//   parse_decimal_text(" -12.50E3 ", {}) -> negative, "12", "50", 3
//   parse_decimal_text("1.", {})         -> "1", "", 0
//   parse_decimal_text("E3", {})         -> nullopt (no mantissa)
struct DecimalText {
  bool negative = false;
  std::string_view int_digits;
  std::string_view frac_digits;
  std::int64_t exponent = 0;
};

std::optional<DecimalText> parse_decimal_text(std::string_view s, DecimalSeparator sep) noexcept;

} // namespace quadsolve
