// SPDX-License-Identifier: MIT
#pragma once

#include "decimal_separator.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quadsolve {

// Reading the coefficient a. The grammar, with the separator "." here:
//   [blanks] [+|-] digits [. digits] [(E|e) [+|-] digits] [blanks]
// where either digit run of the mantissa may be empty but not both
// together with the separator, "blanks" are code 32 only, and exponent
// digits are taken only while the exponent read so far is below 500.
// The value is the text's exact value rounded to the extended format,
// then rounded again to a double.
//   text_to_float("  1.5  ") -> 1.5
//   text_to_float(".")       -> 0
//   text_to_float("-0")      -> -0.0
//   text_to_float("1E+")     -> 1
//   text_to_float("1E-400")  -> 0
//   text_to_float("1E400")   -> throws EOverflow
//   text_to_float("1,5")     -> throws EConvertError (but 1.5 with the separator ",")

// The pieces of a text that matches the grammar.
struct DecimalText {
  bool negative = false;
  std::string_view int_digits;
  std::string_view frac_digits;
  std::int64_t exponent = 0;
};

std::optional<DecimalText> parse_decimal_text(std::string_view s, DecimalSeparator sep) noexcept;

enum class FloatStatus : std::uint8_t { Ok, Invalid, Overflow };

struct FloatReading {
  FloatStatus status = FloatStatus::Invalid;
  double value = 0.0;
};

// Ext is NativeExtended or MpfrExtended (instantiated for both where both
// exist). Invalid covers a value or digit accumulation beyond the extended
// range; Overflow is a value that fits the extended range but not a double.
template <class Ext> FloatReading read_float(std::string_view text, DecimalSeparator sep);

// The same with the build's Extended type, raising EConvertError or
// EOverflow with their messages.
double text_to_float(std::string_view text, DecimalSeparator sep = {});

} // namespace quadsolve
