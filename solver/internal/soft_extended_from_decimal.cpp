// SPDX-License-Identifier: MIT
// The portable type's reading of a decimal text: exact big integers and
// one rounding, in bounded work whatever the text's length.
#include "big_num.h"
#include "soft_extended.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace quadsolve {

namespace {

using detail::BigNum;
using detail::round_and_pack;
using detail::U128;
using std::uint32_t;
using std::uint64_t;

// Every value to round to lies within the decimal magnitudes below:
// beyond them the result is infinity or zero whatever the digits.
// 10^4933 exceeds the largest finite value (about 1.19e4932), and 10^-4951
// is below half the smallest subnormal (2^-16446, about 1.8e-4951).
constexpr std::int64_t kOverflowMagnitude = 4933;
constexpr std::int64_t kZeroMagnitude = -4951;

// Digits kept of a long mantissa. A value rounds the same as any other in
// the open interval between two consecutive rounding boundaries (the
// midpoints between neighbouring extended values, and the threshold of
// overflow). Each boundary is (2m + 1) * 2^(j - 1) with m < 2^64 and the
// ulp 2^j >= 2^-16445, so its decimal expansion has at most
// log10(2^65 * 5^16446) < 11515 significant digits. Cutting a mantissa
// after kKeptDigits digits and putting a 1 in place of a nonzero tail
// leaves the value inside the same open interval between two multiples of
// the last kept place, and no boundary lies strictly inside such an
// interval (it would need more digits): so the rounding is unchanged, and
// the work stays bounded however long the text is.
constexpr std::size_t kKeptDigits = 11600;
// Digits a long mantissa is first tried with.
constexpr std::size_t kQuickDigits = 40;

constexpr std::int64_t kExponentLimit = 1'000'000'000'000'000; // past any magnitude that matters

// What a long mantissa's cut-off tail becomes.
enum class Tail : std::uint8_t {
  Nothing, // the digits are the whole mantissa
  PlusOne, // one more in the last kept place: the upper end of the cut
  Sticky,  // a digit 1 after the kept ones, for a nonzero tail (see kKeptDigits)
};

// The rounded value of D * 10^q, D the integer of the count digits from
// digits, changed as tail says. Exact big integers, one rounding.
SoftExtended scaled_decimal(const char *digits, std::size_t count, Tail tail, std::int64_t q) {
  BigNum d(0);
  std::size_t i = 0;
  while (i < count) {
    uint32_t chunk = 0;
    uint32_t scale = 1;
    for (int k = 0; k < 9 && i < count; ++k, ++i) {
      chunk = chunk * 10 + static_cast<uint32_t>(digits[i] - '0');
      scale *= 10;
    }
    d.mul_add(scale, chunk);
  }
  if (tail == Tail::PlusOne) {
    d.mul_add(1, 1);
  } else if (tail == Tail::Sticky) {
    d.mul_add(10, 1);
    --q;
  }
  if (q >= 0) {
    // An integer: D * 5^q * 2^q, its top bits rounded.
    mul_pow5(d, q);
    const U128 top = d.top_bits();
    const auto e = static_cast<std::int64_t>(d.bit_length()) - 1 + q;
    return round_and_pack(false, static_cast<int>(e), top.hi, top.lo);
  }
  // D / 5^p * 2^-p. The numbers are first aligned so that m <= d < 2m;
  // then d * 2^95 / m lies in [2^95, 2^96): its top 64 bits are the
  // significand, the other 32 and the remainder's being nonzero decide the
  // rounding.
  const std::int64_t p5 = -q;
  BigNum m(1);
  mul_pow5(m, p5);
  auto t = static_cast<std::int64_t>(d.bit_length()) - static_cast<std::int64_t>(m.bit_length());
  if (t >= 0) {
    m.shift_left(static_cast<std::size_t>(t));
  } else {
    d.shift_left(static_cast<std::size_t>(-t));
  }
  if (d.compare(m) < 0) {
    d.shift_left(1);
    --t;
  }
  // Shifting both alike leaves the quotient as it is.
  const auto normalize = static_cast<std::size_t>(m.top_limb_leading_zeros());
  m.shift_left(normalize);
  d.shift_left(95 + normalize);
  const std::array<uint32_t, 3> quotient = d.divide_normalized(m);
  assert((quotient[2] >> 31) == 1);
  const uint64_t sig = (static_cast<uint64_t>(quotient[2]) << 32) | quotient[1];
  const uint64_t rest = (static_cast<uint64_t>(quotient[0]) << 32) | (d.is_zero() ? 0 : 1);
  return round_and_pack(false, static_cast<int>(t - p5), sig, rest);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The short decimals, read with one operation. Let D be the mantissa's
// integer and q its exponent. When D < 2^64 and |q| <= 27:
// - D converts exactly: it fits the 64-bit significand.
// - 10^|q| = 5^|q| * 2^|q| is exact, as 5^27 < 2^64 fits the significand.
// - The multiply and the divide round their exact result once, to
//   nearest-even (the multiply forms the whole 128-bit product, the divide
//   finds the round and sticky bits from its exact remainder). So
//   D * 10^q, or D / 10^-q, is the value of the decimal correctly rounded:
//   the very bits the exact path below gives, there being only one such.
// - Neither overflow nor the subnormal range can arise: 1 <= D < 2^64 puts
//   the value between 10^-27 > 2^-90 and 2^64 * 10^27 < 2^154, far inside
//   the normal range (2^-16382 to 2^16384), so overflow stays false.
// - The sign of zero does not arise either: a zero mantissa never comes
//   here, and the text has no sign.
// A mantissa of 20 digits may still pass 2^64; that one, like any other,
// takes the exact path.
constexpr std::size_t kShortDigits = 20; // 2^64 - 1 has 20 digits
constexpr std::int64_t kShortExponent = 27;

// D from its count digits, or false when it passes 2^64 - 1.
bool short_mantissa(const char *digits, std::size_t count, uint64_t &value) {
  uint64_t d = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const auto digit = static_cast<uint64_t>(digits[i] - '0');
    if (d > (~uint64_t{0} - digit) / 10) {
      return false;
    }
    d = d * 10 + digit;
  }
  value = d;
  return true;
}

} // namespace

SoftExtended SoftExtended::from_decimal(const char *text, bool &overflow) noexcept {
  overflow = false;
  const char *p = text;
  while (*p == '0') {
    ++p;
  }
  const char *const first = p; // the first significant digit
  const char *last_nonzero = nullptr;
  for (; is_digit(*p); ++p) {
    if (*p != '0') {
      last_nonzero = p;
    }
  }
  const auto after_lead = static_cast<std::int64_t>(p - first);
  std::int64_t exponent = 0;
  if (*p == 'e' || *p == 'E') {
    ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
      negative = *p == '-';
      ++p;
    }
    for (; is_digit(*p); ++p) {
      if (exponent < kExponentLimit) {
        exponent = exponent * 10 + (*p - '0');
      }
    }
    if (negative) {
      exponent = -exponent;
    }
  }
  if (last_nonzero == nullptr) {
    return {};
  }
  // value = D * 10^q, D the n digits from first to last_nonzero; it lies in
  // [10^(magnitude - 1), 10^magnitude).
  const std::int64_t magnitude = exponent + after_lead;
  if (magnitude > kOverflowMagnitude) {
    overflow = true;
    return from_fields(kExponentMask, uint64_t{1} << 63); // +infinity
  }
  if (magnitude < kZeroMagnitude) {
    return {};
  }
  const auto n = static_cast<std::size_t>(last_nonzero - first + 1);
  const std::int64_t q = magnitude - static_cast<std::int64_t>(n);
  uint64_t mantissa = 0;
  if (n <= kShortDigits && q >= -kShortExponent && q <= kShortExponent &&
      short_mantissa(first, n, mantissa)) {
    const SoftExtended d = from_u64(mantissa);
    return q >= 0 ? d * pow10(static_cast<int>(q)) : d / pow10(static_cast<int>(-q));
  }
  SoftExtended r;
  if (n <= kQuickDigits) {
    r = scaled_decimal(first, n, Tail::Nothing, q);
  } else {
    // Most long mantissas are settled by their first digits: the value lies
    // between them cut and them plus one in the last place, and when both
    // ends round alike, so does everything between.
    const std::int64_t q_cut = q + static_cast<std::int64_t>(n - kQuickDigits);
    r = scaled_decimal(first, kQuickDigits, Tail::Nothing, q_cut);
    const SoftExtended upper = scaled_decimal(first, kQuickDigits, Tail::PlusOne, q_cut);
    if (r.sign_exponent_ != upper.sign_exponent_ || r.significand_ != upper.significand_) {
      r = n <= kKeptDigits ? scaled_decimal(first, n, Tail::Nothing, q)
                           : scaled_decimal(first, kKeptDigits, Tail::Sticky,
                                            q + static_cast<std::int64_t>(n - kKeptDigits));
    }
  }
  overflow = (r.sign_exponent_ & kExponentMask) == kExponentMask;
  return r;
}

} // namespace quadsolve
