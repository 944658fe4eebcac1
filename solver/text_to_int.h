// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quadsolve {

// Reading the coefficients b and c:
//   [blanks] [+|-] decimal digits, in -2147483648 .. 2147483647, or
//   [blanks] [+|-] ($ | x | X | 0x | 0X) 1-8 significant hex digits,
// taken as a 32-bit two's-complement pattern, which "-" negates modulo
// 2^32. Blanks (code 32) may lead; nothing may follow, not even a blank.
//   text_to_int(" 12")        -> 12
//   text_to_int("0x00FF")     -> 255
//   text_to_int("$80000000")  -> -2147483648
//   text_to_int("-$FFFFFFFF") -> 1
//   text_to_int("12 ")        -> throws EConvertError
//   text_to_int("2147483648") -> throws EConvertError
std::optional<std::int32_t> read_int(std::string_view s) noexcept;

// read_int, raising EConvertError with its message on failure. Not defined
// in a build without exceptions.
std::int32_t text_to_int(std::string_view text);

} // namespace quadsolve
