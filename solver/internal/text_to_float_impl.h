// SPDX-License-Identifier: MIT
#pragma once

// Reading a over an extended type, for solver/ and for the tests, fuzzers
// and benchmarks that compare the types; the rest of the solver calls
// text_to_float.

#include "decimal_text.h"
#include "text_to_float.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quadsolve {

// Ext is NativeExtended, SoftExtended or MpfrExtended (instantiated for each
// the build has). Invalid covers a value or digit accumulation beyond the extended
// range; Overflow is a value that fits the extended range but not a double.
template <class Ext> FloatReading read_float(std::string_view text, DecimalSeparator sep) noexcept;

} // namespace quadsolve

namespace quadsolve::detail {

// Largest digit count whose every value fits the extended range: the
// largest finite extended value is about 1.19e4932.
constexpr std::size_t kAlwaysFitsDigits = 4932;
// 10^19 - 1 < 2^64, and 10^n is exact in a 64-bit significand up to n = 27,
// so below these a single rounded multiply or divide gives the exact value
// correctly rounded.
constexpr std::size_t kFastDigits = 19;
constexpr std::int64_t kFastExponent = 27;

// The significant digits of int_digits followed by frac_digits.
class Digits {
public:
  Digits(std::string_view int_part, std::string_view frac_part) : int_(int_part), frac_(frac_part) {
    // Leading zeros, then trailing zeros, across both runs.
    lead_ = 0;
    while (lead_ < total() && at(lead_) == '0') {
      ++lead_;
    }
    end_ = total();
    while (end_ > lead_ && at(end_ - 1) == '0') {
      --end_;
    }
  }
  [[nodiscard]] std::size_t total() const { return int_.size() + frac_.size(); }
  [[nodiscard]] char at(std::size_t i) const {
    return i < int_.size() ? int_[i] : frac_[i - int_.size()];
  }
  [[nodiscard]] std::size_t significant() const { return end_ - lead_; }
  // Digits of the accumulated integer, trailing zeros included.
  [[nodiscard]] std::size_t accumulated() const { return total() - lead_; }
  [[nodiscard]] std::size_t trailing_zeros() const { return total() - end_; }
  [[nodiscard]] std::uint64_t small_value() const {
    std::uint64_t v = 0;
    for (std::size_t i = lead_; i < end_; ++i) {
      v = v * 10 + static_cast<std::uint64_t>(at(i) - '0');
    }
    return v;
  }
  // Writes the significant digits, then "e" and exp10, and a NUL, to out,
  // which has room for capacity bytes; returns out.
  const char *text_with_exponent(char *out, std::size_t capacity, std::int64_t exp10) const {
    assert(significant() + kExponentRoom <= capacity);
    std::size_t n = 0;
    for (std::size_t i = lead_; i < end_; ++i) {
      out[n++] = at(i);
    }
    out[n++] = 'e';
    const auto res = std::to_chars(out + n, out + capacity - 1, exp10);
    *res.ptr = '\0';
    return out;
  }
  // "e", a 64-bit exponent with its sign, and a NUL.
  static constexpr std::size_t kExponentRoom = 1 + 20 + 1;

private:
  std::string_view int_;
  std::string_view frac_;
  std::size_t lead_ = 0;
  std::size_t end_ = 0;
};

} // namespace quadsolve::detail

namespace quadsolve {

// The correctly rounded value of the digits times 10^exp10, the long way:
// through the extended type's own reading of a text of any length.
template <class Ext>
Ext from_digits(const detail::Digits &digits, std::int64_t exp10, bool &overflow) noexcept {
  // No valid text has more significant digits than this holds. Zeroed
  // here, on the long path alone, so that short readings do not pay for it.
  std::array<char, detail::kAlwaysFitsDigits + 1 + detail::Digits::kExponentRoom> scratch{};
  return Ext::from_decimal(digits.text_with_exponent(scratch.data(), scratch.size(), exp10),
                           overflow);
}

template <class Ext> FloatReading read_float(std::string_view text, DecimalSeparator sep) noexcept {
  const std::optional<DecimalText> parsed = parse_decimal_text(text, sep);
  if (!parsed) {
    return {FloatStatus::Invalid, 0.0};
  }
  const detail::Digits digits(parsed->int_digits, parsed->frac_digits);
  if (digits.significant() == 0) {
    return {FloatStatus::Ok, parsed->negative ? -0.0 : 0.0};
  }
  bool overflow = false;
  // The digits are accumulated as one integer before scaling; that integer
  // must fit the extended range by itself.
  if (digits.accumulated() > detail::kAlwaysFitsDigits + 1) {
    return {FloatStatus::Invalid, 0.0};
  }
  if (digits.accumulated() == detail::kAlwaysFitsDigits + 1) {
    from_digits<Ext>(digits, static_cast<std::int64_t>(digits.trailing_zeros()), overflow);
    if (overflow) {
      return {FloatStatus::Invalid, 0.0};
    }
  }
  const std::int64_t exp10 = parsed->exponent -
                             static_cast<std::int64_t>(parsed->frac_digits.size()) +
                             static_cast<std::int64_t>(digits.trailing_zeros());
  Ext value;
  if (digits.significant() <= detail::kFastDigits && exp10 >= -detail::kFastExponent &&
      exp10 <= detail::kFastExponent) {
    const Ext m = Ext::from_u64(digits.small_value());
    value = exp10 >= 0 ? m * Ext::pow10(static_cast<int>(exp10))
                       : m / Ext::pow10(static_cast<int>(-exp10));
  } else {
    value = from_digits<Ext>(digits, exp10, overflow);
    if (overflow) {
      return {FloatStatus::Invalid, 0.0};
    }
  }
  const double a = value.to_double();
  if (std::isinf(a)) {
    return {FloatStatus::Overflow, 0.0};
  }
  return {FloatStatus::Ok, parsed->negative ? -a : a};
}

} // namespace quadsolve
