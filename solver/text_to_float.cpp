// SPDX-License-Identifier: MIT
#include "text_to_float.h"

#include "extended.h"
#include "failure.h"

#include <cmath>
#include <string>

namespace quadsolve {

namespace {

// Turns a coefficient's text into a double in stages. parse_decimal_text cuts the text into sign,
// digit runs and exponent; Digits joins the two runs and leaves out the zeros at both ends;
// read_float scales the remaining digits in the chosen extended type and narrows the result. The
// digit runs stay views of the caller's text, and failures travel as a status until text_to_float
// raises them.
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
  // Empty or all-zero runs leave lead_ == end_ == total(), so significant() is 0. "0.0120" gives
  // lead_ 2 and end_ 4: the digits "12" and one trailing zero.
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
  // Wraps silently past 64 bits, so call it only when significant() is at most kFastDigits.
  [[nodiscard]] std::uint64_t small_value() const {
    std::uint64_t v = 0;
    for (std::size_t i = lead_; i < end_; ++i) {
      v = v * 10 + static_cast<std::uint64_t>(at(i) - '0');
    }
    return v;
  }
  [[nodiscard]] std::string str() const {
    std::string s;
    s.reserve(significant());
    for (std::size_t i = lead_; i < end_; ++i) {
      s += at(i);
    }
    return s;
  }

private:
  std::string_view int_;
  std::string_view frac_;
  std::size_t lead_ = 0;
  std::size_t end_ = 0;
};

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
  // "." passes and later reads as zero, while "", "-" and "E5" stop here.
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
    // The bound keeps e at 4999 or less, and digits left over fail the end check below: "1E4999"
    // parses, but "1E5000" stops at 500 with a "0" unread and is rejected.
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

template <class Ext> FloatReading read_float(std::string_view text, DecimalSeparator sep) {
  const std::optional<DecimalText> parsed = parse_decimal_text(text, sep);
  if (!parsed) {
    return {FloatStatus::Invalid, 0.0};
  }
  const Digits digits(parsed->int_digits, parsed->frac_digits);
  // Zero returns before the size checks and the scaling, so a very long run of zeros or a large
  // exponent still gives zero, with its sign kept.
  if (digits.significant() == 0) {
    return {FloatStatus::Ok, parsed->negative ? -0.0 : 0.0};
  }
  bool overflow = false;
  // The digits are accumulated as one integer before scaling; that integer
  // must fit the extended range by itself.
  if (digits.accumulated() > kAlwaysFitsDigits + 1) {
    return {FloatStatus::Invalid, 0.0};
  }
  // With 4933 digits the value decides: 1 followed by 4932 zeros fits, 2 followed by as many does
  // not. Only the overflow flag is used, and the text's own exponent is left out, so a negative
  // one cannot rescue the number.
  if (digits.accumulated() == kAlwaysFitsDigits + 1) {
    Ext::from_decimal(digits.str(), static_cast<std::int64_t>(digits.trailing_zeros()), overflow);
    if (overflow) {
      return {FloatStatus::Invalid, 0.0};
    }
  }
  // "1500.00" keeps "15" with four trailing zeros, so the exponent is 0 - 2 + 4 = 2.
  const std::int64_t exp10 = parsed->exponent -
                             static_cast<std::int64_t>(parsed->frac_digits.size()) +
                             static_cast<std::int64_t>(digits.trailing_zeros());
  Ext value;
  if (digits.significant() <= kFastDigits && exp10 >= -kFastExponent && exp10 <= kFastExponent) {
    const Ext m = Ext::from_u64(digits.small_value());
    // A negative exponent divides by the exact power, because 10^-n has no exact binary form:
    // "0.1" is computed as 1 / 10.
    value = exp10 >= 0 ? m * Ext::pow10(static_cast<int>(exp10))
                       : m / Ext::pow10(static_cast<int>(-exp10));
  } else {
    value = Ext::from_decimal(digits.str(), exp10, overflow);
    if (overflow) {
      return {FloatStatus::Invalid, 0.0};
    }
  }
  const double a = value.to_double();
  // The value fitted the extended type but not a double, as with "1E400"; this is kept apart from
  // Invalid.
  if (std::isinf(a)) {
    return {FloatStatus::Overflow, 0.0};
  }
  // The sign goes on last, so a negative text too small for a double gives -0.0.
  return {FloatStatus::Ok, parsed->negative ? -a : a};
}

template FloatReading read_float<MpfrExtended>(std::string_view, DecimalSeparator);
#if QUADSOLVE_HAVE_NATIVE_EXTENDED
template FloatReading read_float<NativeExtended>(std::string_view, DecimalSeparator);
#endif

double text_to_float(std::string_view text, DecimalSeparator sep) {
  const FloatReading r = read_float<Extended>(text, sep);
  switch (r.status) {
  case FloatStatus::Ok:
    return r.value;
  case FloatStatus::Overflow:
    raise_fault(Fault::Overflow, text);
  case FloatStatus::Invalid:
    break;
  }
  raise_fault(Fault::InvalidA, text);
}

} // namespace quadsolve
