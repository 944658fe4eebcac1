// SPDX-License-Identifier: MIT
#include "decimal_separator.h"

#include "refused_code_points.h"
#include "utf8.h"

#include <algorithm>
#include <cassert>

namespace quadsolve {

namespace {

// The code point of one well-formed UTF-8 sequence of len bytes.
char32_t decode(std::string_view text, std::size_t len) {
  assert(len >= 1 && len <= 4 && text.size() == len);
  const auto byte = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(text[i]));
  };
  if (len == 1) {
    return byte(0);
  }
  // The lead byte keeps 7 - len bits; each continuation byte gives 6.
  char32_t cp = byte(0) & (0x7FU >> len);
  for (std::size_t i = 1; i < len; ++i) {
    cp = (cp << 6U) | (byte(i) & 0x3FU);
  }
  return cp;
}

bool is_refused(char32_t cp) {
  // ASCII letters and signs that a number may hold: an exponent, a sign, a
  // hexadecimal prefix.
  for (const char c : std::string_view("+-eE$xX")) {
    if (cp == static_cast<unsigned char>(c)) {
      return true;
    }
  }
  const auto &table = detail::kRefusedCodePoints;
  const auto *it =
      std::upper_bound(table.begin(), table.end(), cp,
                       [](char32_t c, const detail::CodePointRange &r) { return c < r.first; });
  return it != table.begin() && cp <= std::prev(it)->last;
}

} // namespace

std::optional<DecimalSeparator> DecimalSeparator::from_utf8(std::string_view text) noexcept {
  const std::size_t len = utf8_sequence_length(text);
  if (len == 0 || len != text.size() || is_refused(decode(text, len))) {
    return std::nullopt;
  }
  DecimalSeparator sep;
  sep.bytes_ = {};
  std::copy(text.begin(), text.end(), sep.bytes_.begin());
  sep.size_ = static_cast<std::uint8_t>(len);
  return sep;
}

} // namespace quadsolve
