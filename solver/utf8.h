// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace quadsolve {

// Length in bytes of the well-formed UTF-8 sequence at the start of text,
// or 0 when it is not one (overlong forms, surrogates and code points above
// U+10FFFF are not well-formed).
//   utf8_sequence_length("a")      -> 1
//   utf8_sequence_length("\u0436") -> 2
//   utf8_sequence_length("\xC0\xAF") -> 0 (overlong "/")
std::size_t utf8_sequence_length(std::string_view text) noexcept;

bool is_valid_utf8(std::string_view text) noexcept;

} // namespace quadsolve
