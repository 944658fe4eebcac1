// SPDX-License-Identifier: MIT
#include "decimal_text.h"

namespace quadsolve {

namespace {

// Splits typed text into sign, digit runs and exponent in one pass from left to right, where i
// marks the first character not yet consumed. The digit runs are views into s, so s must outlive
// the result; only the exponent is converted to a number.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_blanks(std::string_view s, std::size_t i) {
  while (i < s.size() && s[i] == ' ') {
    ++i;
  }
  return i;
}

std::size_t skip_digits(std::string_view s, std::size_t i) {
  while (i < s.size() && is_digit(s[i])) {
    ++i;
  }
  return i;
}

} // namespace

std::optional<DecimalText> parse_decimal_text(std::string_view s, DecimalSeparator sep) noexcept {
  DecimalText d;
  std::size_t i = skip_blanks(s, 0);
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    d.negative = s[i] == '-';
    ++i;
  }
  std::size_t j = skip_digits(s, i);
  d.int_digits = s.substr(i, j - i);
  i = j;
  bool has_separator = false;
  if (s.substr(i).starts_with(sep.utf8())) {
    has_separator = true;
    i += sep.utf8().size();
    j = skip_digits(s, i);
    d.frac_digits = s.substr(i, j - i);
    i = j;
  }
  if (!has_separator && d.int_digits.empty()) {
    return std::nullopt;
  }
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool negative_exponent = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      negative_exponent = s[i] == '-';
      ++i;
    }
    std::int64_t e = 0;
    // Stopping at 500 bounds e by 4999. A digit left over then fails the end check: 1E4999 is read
    // whole, while 1E5000 stops at 500 and yields nullopt.
    while (i < s.size() && is_digit(s[i]) && e < 500) {
      e = e * 10 + (s[i] - '0');
      ++i;
    }
    d.exponent = negative_exponent ? -e : e;
  }
  i = skip_blanks(s, i);
  if (i != s.size()) {
    return std::nullopt;
  }
  return d;
}

} // namespace quadsolve
