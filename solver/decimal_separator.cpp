// SPDX-License-Identifier: MIT
#include "decimal_separator.h"

#include "refused_code_points.h"
#include "utf8.h"

#include <algorithm>

namespace quadsolve {

namespace {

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
  const DecodedChar c = decode_utf8(text);
  if (!c.well_formed || c.length != text.size() || is_refused(c.code_point)) {
    return std::nullopt;
  }
  DecimalSeparator sep;
  sep.bytes_ = {};
  std::copy(text.begin(), text.end(), sep.bytes_.begin());
  sep.size_ = static_cast<std::uint8_t>(c.length);
  return sep;
}

} // namespace quadsolve
