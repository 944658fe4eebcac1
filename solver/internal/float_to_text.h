// SPDX-License-Identifier: MIT
#pragma once

#include "decimal_separator.h"

#include <cstddef>
#include <string>

namespace quadsolve {

// Rendering a number for the result text: at most four significant digits
// and two decimals, rounded half away from zero on the value's first 18
// significant decimal digits (its binary value, not the text it came from).
// Magnitudes that round to 10000 or more switch to a scientific layout.
//   render(5)         -> "5.00"
//   render(123.456)   -> "123.50"   (four significant digits)
//   render(2.675)     -> "2.67"     (the double is 2.67499999999999982...)
//   render(0.125)     -> "0.13"
//   render(-0.004)    -> "0.00"     (no minus sign on a zero)
//   render(-0.005)    -> "-0.01"
//   render(999.999)   -> "1000.00"
//   render(9999.5)    -> "1E04"
//   render(-12345.6)  -> "-1.235E04"
//   render(123.456, ",") -> "123,50"
// A value that is not finite, which no solve produces, gives "INF", "-INF"
// or "NAN".

// Enough for the longest rendering, "-1.798E308" with a 4-byte separator.
inline constexpr std::size_t kMaxRenderedLength = 16;

// Writes the rendering to out, which has room for kMaxRenderedLength bytes;
// returns its length.
std::size_t render_to(char *out, double v, DecimalSeparator sep = {}) noexcept;

std::string render(double v, DecimalSeparator sep = {});

} // namespace quadsolve
