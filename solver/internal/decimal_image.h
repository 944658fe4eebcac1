// SPDX-License-Identifier: MIT
#pragma once

// The decimal image the renderer rounds from: the first 18 significant
// digits of a positive finite double's exact binary value, rounded half to
// even, and the exponent E with 10^(E-1) <= image < 10^E (after the
// rounding, so a carry into a new power of ten moves E).
//   decimal_image(1.0)     -> "100000000000000000", E 1
//   decimal_image(0.1)     -> "100000000000000006", E 0
//                             (0.1000000000000000055511151231257827...)
//   decimal_image(2.675)   -> "267499999999999982", E 1
//                             (2.67499999999999982236431605997495353...)
//   decimal_image(0x1p-27) -> "745058059692382812", E -8
//                             (exactly 7.450580596923828125e-9: a tie, to
//                             the even 2)
//   decimal_image(0x1.317e5ef3ab327p+508)
//                          -> "100000000000000000", E 154
//                             (9.99999999999999999733e152: a carry)
//   decimal_image(5e-324)  -> "494065645841246544", E -323
// Exact for every positive double, subnormals included; no table, no
// allocation, no throw. It works on the stack, in two of the solver's big
// numbers (BigNum).

#include <array>

namespace quadsolve {

inline constexpr int kImageDigits = 18;

struct DecimalImage {
  // '0' to '9', the first of them nonzero.
  std::array<char, kImageDigits> digits{};
  int exponent = 0;
};

// magnitude must be finite and greater than zero.
DecimalImage decimal_image(double magnitude) noexcept;

} // namespace quadsolve
