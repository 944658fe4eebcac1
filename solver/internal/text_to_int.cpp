// SPDX-License-Identifier: MIT
#include "text_to_int.h"

#include <optional>

namespace quadsolve {

namespace {

// Turns a coefficient's text into a 32-bit integer: read_int skips leading blanks and one sign,
// picks hex or decimal by the prefix, and applies the sign last, since the two forms differ in
// range. A failure travels up as an empty optional, and text_to_int turns it into the fault of its
// coefficient.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

std::optional<std::uint32_t> read_hex(std::string_view s) {
  if (s.empty()) {
    return std::nullopt;
  }
  std::uint32_t v = 0;
  int significant = 0;
  for (const char c : s) {
    const int d = hex_digit(c);
    if (d < 0) {
      return std::nullopt;
    }
    // Leading zeros are not counted, so 0x0000000001 reads as 1, while a ninth significant digit
    // fails before the shift can push bits out.
    if (v != 0 || d != 0) {
      if (++significant > 8) {
        return std::nullopt;
      }
    }
    v = (v << 4U) | static_cast<std::uint32_t>(d);
  }
  return v;
}

std::optional<std::uint32_t> read_decimal_magnitude(std::string_view s) {
  if (s.empty()) {
    return std::nullopt;
  }
  constexpr std::uint64_t kLimit = 2147483648U; // |INT32_MIN|
  std::uint64_t v = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked at each digit, so v is at most 2147483648 before the next step and the multiply
    // cannot wrap 64 bits.
    if (v > kLimit) {
      return std::nullopt;
    }
  }
  return static_cast<std::uint32_t>(v);
}

std::optional<std::int32_t> read_int(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') {
    ++i;
  }
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  s.remove_prefix(i);
  std::size_t prefix = 0;
  if (s.starts_with('$') || s.starts_with('x') || s.starts_with('X')) {
    prefix = 1;
  } else if (s.starts_with("0x") || s.starts_with("0X")) {
    prefix = 2;
  }
  if (prefix != 0) {
    const std::optional<std::uint32_t> bits = read_hex(s.substr(prefix));
    if (!bits) {
      return std::nullopt;
    }
    // Two's complement, modulo 2^32 on both sides of the negation.
    const std::uint32_t pattern = negative ? 0U - *bits : *bits;
    return static_cast<std::int32_t>(pattern);
  }
  const std::optional<std::uint32_t> magnitude = read_decimal_magnitude(s);
  if (!magnitude) {
    return std::nullopt;
  }
  if (negative) {
    // Negated while unsigned, so the lowest value works: 0U - 0x80000000 is 0x80000000 again,
    // which converts to -2147483648.
    return static_cast<std::int32_t>(0U - *magnitude);
  }
  // The magnitude limit admits 2147483648 for the negative case alone; here it would not fit.
  if (*magnitude > 2147483647U) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*magnitude);
}

} // namespace

IntReading text_to_int(std::string_view text, IntCoefficient which) noexcept {
  if (const std::optional<std::int32_t> v = read_int(text)) {
    return {Fault::None, *v};
  }
  return {which == IntCoefficient::B ? Fault::InvalidB : Fault::InvalidC, 0};
}

} // namespace quadsolve
