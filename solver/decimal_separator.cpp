// SPDX-License-Identifier: MIT
#include "decimal_separator.h"

#include "utf8.h"

namespace quadsolve {

std::optional<DecimalSeparator> DecimalSeparator::from_utf8(std::string_view text) noexcept {
  const std::size_t len = utf8_sequence_length(text);
  if (len == 0 || len != text.size()) {
    return std::nullopt;
  }
  if (len == 1) {
    const char c = text[0];
    const auto u = static_cast<unsigned char>(c);
    if ((c >= '0' && c <= '9') || u < 0x20U || u == 0x7FU) {
      return std::nullopt;
    }
    for (const char bad : std::string_view("+-eE$xX ")) {
      if (c == bad) {
        return std::nullopt;
      }
    }
  }
  DecimalSeparator sep;
  sep.bytes_ = {};
  for (std::size_t i = 0; i < len; ++i) {
    sep.bytes_[i] = text[i];
  }
  sep.size_ = static_cast<std::uint8_t>(len);
  return sep;
}

} // namespace quadsolve
