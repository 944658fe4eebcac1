// SPDX-License-Identifier: MIT
// Reading b and c against a reference built on std::from_chars: the same
// texts accepted, the same values; and every accepted value written back
// in decimal reads to itself.
#include "oracle_check.h"
#include "text_to_int.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Strips leading spaces, one sign and one hexadecimal prefix, in that order, and leaves the digits
// to std::from_chars, which must consume the text to its end. Hexadecimal is taken as a 32-bit
// pattern, while decimal must fit the signed range. The fuzz entry below reads each input as both
// coefficients, compares them with this answer and aborts through check on any difference.
std::optional<std::int32_t> reference(std::string_view s) {
  s.remove_prefix(std::min(s.find_first_not_of(' '), s.size()));
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (s.starts_with(prefix)) {
      base = 16;
      s.remove_prefix(prefix.size());
      break;
    }
  }
  // Refuses a bare sign or prefix and a second sign, as in "--5" or "$-1". The text is not empty
  // from here on, so s.size() - 1 below cannot wrap.
  if (s.empty() || s[0] == '+' || s[0] == '-') {
    return std::nullopt;
  }
  if (base == 16) {
    // Leading zeros are not counted against the eight digits: "$000000001" reads as 1, while
    // "$100000000" is refused.
    const std::size_t lead = std::min(s.find_first_not_of('0'), s.size());
    if (s.size() - lead > 8) {
      return std::nullopt;
    }
    std::uint64_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
      return std::nullopt;
    }
    // The sign negates modulo 2^32, so "$FFFFFFFF" and "-$1" both give -1, and "-$FFFFFFFF" gives
    // 1.
    const auto pattern = static_cast<std::uint32_t>(negative ? (0 - v) : v);
    return static_cast<std::int32_t>(pattern);
  }
  // Unsigned, so that from_chars takes no sign of its own.
  std::uint64_t magnitude = 0;
  // Stopping at the last character keeps one zero of "000", since from_chars fails on an empty
  // range.
  const std::size_t lead = std::min(s.find_first_not_of('0'), s.size() - 1);
  const auto r = std::from_chars(s.data() + lead, s.data() + s.size(), magnitude, 10);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || magnitude > (1ULL << 32)) {
    return std::nullopt;
  }
  // The 64-bit value lets "-2147483648" pass, though its magnitude is one more than INT32_MAX.
  const auto v =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (v < INT32_MIN || v > INT32_MAX) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(v);
}

} // namespace

using quadsolve::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  using quadsolve::Fault;
  using quadsolve::IntCoefficient;
  using quadsolve::IntReading;
  const IntReading b = quadsolve::text_to_int(text, IntCoefficient::B);
  const IntReading c = quadsolve::text_to_int(text, IntCoefficient::C);
  const std::optional<std::int32_t> got =
      b.fault == Fault::None ? std::optional<std::int32_t>(b.value) : std::nullopt;
  // Comparing optionals checks acceptance and value together.
  check(got == reference(text));
  // The coefficient changes the fault's name alone.
  check(c.fault == (got ? Fault::None : Fault::InvalidC) && (!got || c.value == *got));
  check(got || b.fault == Fault::InvalidB);
  if (got) {
    const IntReading back = quadsolve::text_to_int(std::to_string(*got), IntCoefficient::B);
    check(back.fault == Fault::None && back.value == *got);
  }
  return 0;
}
