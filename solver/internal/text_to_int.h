// SPDX-License-Identifier: MIT
#pragma once

#include "fault.h"

#include <cstdint>
#include <string_view>

namespace quadsolve {

// Which integer coefficient a text is, so that a failure names it.
enum class IntCoefficient : std::uint8_t { B, C };

struct IntReading {
  Fault fault = Fault::None; // None, or the coefficient's conversion fault
  std::int32_t value = 0;
};

// Reading the coefficients b and c:
//   [blanks] [+|-] decimal digits, in -2147483648 .. 2147483647, or
//   [blanks] [+|-] ($ | x | X | 0x | 0X) 1-8 significant hex digits,
// taken as a 32-bit two's-complement pattern, which "-" negates modulo
// 2^32. Blanks (code 32) may lead; nothing may follow, not even a blank.
//   text_to_int(" 12", B)        -> 12
//   text_to_int("0x00FF", B)     -> 255
//   text_to_int("$80000000", C)  -> -2147483648
//   text_to_int("-$FFFFFFFF", C) -> 1
//   text_to_int("12 ", B)        -> Fault::InvalidB
//   text_to_int("2147483648", C) -> Fault::InvalidC
IntReading text_to_int(std::string_view text, IntCoefficient which) noexcept;

} // namespace quadsolve
