// SPDX-License-Identifier: MIT
#pragma once

#include "decimal_separator.h"

#include <cstdint>
#include <string_view>

namespace quadsolve {

enum class FloatStatus : std::uint8_t { Ok, Invalid, Overflow };

struct FloatReading {
  FloatStatus status = FloatStatus::Invalid;
  double value = 0.0;
};

// Reading the coefficient a. The grammar, with the separator "." here:
//   [blanks] [+|-] digits [. digits] [(E|e) [+|-] digits] [blanks]
// where either digit run of the mantissa may be empty but not both
// together with the separator, "blanks" are code 32 only, and exponent
// digits are taken only while the exponent read so far is below 500.
// The value is the text's exact value rounded to the extended format,
// then rounded again to a double. Invalid is a text outside the grammar
// or beyond the extended range; Overflow a value beyond the double range.
// The mantissa's digits from its first nonzero one to its last, trailing
// zeros included, must also fit the extended range as one integer, before
// the exponent and the separator scale it: 4932 digits always do, 4933
// only below about 1.19e4932, more never, so "1." and 4931 nines reads as
// 2 and "1." and 4932 nines is Invalid.
//   text_to_float("  1.5  ") -> 1.5
//   text_to_float(".")       -> 0
//   text_to_float("-0")      -> -0.0
//   text_to_float("1E+")     -> 1
//   text_to_float("1E-400")  -> 0
//   text_to_float("1E400")   -> Overflow
//   text_to_float("1,5")     -> Invalid (but 1.5 with the separator ",")
// On the build's extended type; read_float (text_to_float_impl.h) is the
// same on any of them.
FloatReading text_to_float(std::string_view text, DecimalSeparator sep = {}) noexcept;

} // namespace quadsolve
