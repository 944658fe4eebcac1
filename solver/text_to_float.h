// SPDX-License-Identifier: MIT
#pragma once

#include "decimal_separator.h"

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

// Raises EConvertError (not a number by the grammar above, or beyond the
// extended range) or EOverflow (beyond the double range) with their
// messages. Not defined in a build without exceptions.
double text_to_float(std::string_view text, DecimalSeparator sep = {});

} // namespace quadsolve
