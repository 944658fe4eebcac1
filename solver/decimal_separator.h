// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quadsolve {

// The decimal separator that both reading and rendering use: one Unicode
// character, kept as its UTF-8 bytes.
//   DecimalSeparator::from_utf8(",")      -> ","
//   DecimalSeparator::from_utf8("\u066B") -> the Arabic decimal separator
//   DecimalSeparator::from_utf8("e")      -> nullopt (it would read as an exponent)
//   DecimalSeparator::from_utf8("\u0663") -> nullopt (ARABIC-INDIC DIGIT THREE)
//   DecimalSeparator::from_utf8("\u200B") -> nullopt (ZERO WIDTH SPACE: not seen)
//   DecimalSeparator::from_utf8("..")     -> nullopt (two characters)
class DecimalSeparator {
public:
  constexpr DecimalSeparator() = default; // "."

  // nullopt unless text is exactly one well-formed UTF-8 character that
  // cannot be confused with the rest of a number or the space around it,
  // and that a reader sees as a character of its own: not a decimal digit
  // of any script, "+", "-", "e", "E", "$", "x", "X", a control character
  // (C0, DEL, C1), a blank or separator of any kind (a tab, U+00A0,
  // U+2028, U+3000, ...), a combining mark (U+0301, which would join the
  // digit before it: "1\u03010"), or a format character (U+200B, U+FEFF,
  // U+00AD, ..., which show nothing).
  static std::optional<DecimalSeparator> from_utf8(std::string_view text) noexcept;

  [[nodiscard]] std::string_view utf8() const noexcept {
    return {bytes_.data(), static_cast<std::size_t>(size_)};
  }

  friend bool operator==(const DecimalSeparator &, const DecimalSeparator &) = default;

private:
  std::array<char, 4> bytes_{'.', 0, 0, 0};
  std::uint8_t size_ = 1;
};

} // namespace quadsolve
