// SPDX-License-Identifier: MIT
#include "decimal_image.h"

#include "big_num.h"
#include "uint128.h"

#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace quadsolve {

// Why the image is exact.
//
// A positive finite double is v = m * 2^e with m an integer, 1 <= m < 2^53,
// and -1074 <= e <= 971. Let 2^(L-1) <= v < 2^L (L = bit width of m + e)
// and E0 = floor((L - 1) * log10(2)) + 1. Then 10^(E0-1) <= 2^(L-1) <= v,
// and v < 2^L = 2 * 2^(L-1) < 2 * 10^E0 < 10^(E0+1): v lies in one of two
// decades. With k = 18 - E0, the scaled value v * 10^k therefore lies in
// [10^17, 10^19): its integer part q has 18 or 19 digits.
//
// v * 10^k = m * 5^k * 2^(e+k) is a ratio of integers, worked out exactly:
// - k >= 0: m * 5^k, shifted left by e + k when that is not negative (then v
//   is an integer and nothing is dropped), or else split at bit -(e + k):
//   q is the bits above, the fraction the bits below.
// - k < 0 (E0 >= 19): e + k >= 0 there, since v >= 10^(E0-1) and
//   v < 2^(e+53) give e > 3.32 * (E0 - 1) - 53 > E0 - 18, so the value is
//   m * 2^(e+k) divided by 5^-k: q the quotient, the fraction the
//   remainder over the divisor.
// Of the fraction only its place against one half is kept: zero, below,
// exactly a half, or above.
//
// A q of 19 digits gives up its last digit d, and the pair (d, fraction)
// is the new fraction: zero if both are zero, below a half if d < 5,
// exactly a half if d = 5 and the fraction is zero, above a half else.
// Rounding q half to even is then the correct rounding of v's exact value
// to 18 digits; a q that rounds up to 10^18 is 10^17 with E one higher.
//
// floor(x * log10(2)) is (x * 1292913986) >> 32 for every x the doubles
// give (-1074 <= x <= 1023): 1292913986 / 2^32 is log10(2) less at most
// 2^-33, an error below 1.3e-7 over that range, while x * log10(2) comes
// no nearer an integer than 4.5e-4 (its nearest approach, at x = +-485,
// follows from the convergents 146/485 and 643/2136 of log10(2)), and for
// x = 0 both are 0.
//
// Buffer bounds: E0 runs from -323 (5e-324) to 308 (the largest double),
// so 0 <= k <= 341 or 1 <= -k <= 290. Where |k| <= 27, 5^|k| < 2^63 and
// two 64-bit words hold every number (the bounds are beside that code).
// Beyond, the largest numbers built are m * 5^341 < 2^846,
// m * 2^(e+k) = v * 2^k < 2^1024, and 5^290 < 2^674, each shifted by at
// most 31 bits to normalize the divisor: 33 limbs at most, far inside a
// BigNum. q < 10^19 < 2^64 fits a word, and the quotient of the division
// fits the three limbs it may have.

namespace {

using detail::BigNum;

constexpr std::uint64_t kTen17 = 100'000'000'000'000'000;
constexpr std::uint64_t kTen18 = 10 * kTen17;
constexpr int kSignificandBits = 52;
constexpr int kExponentBias = 1075; // with the significand read as an integer
constexpr int kMinExponent = 1 - kExponentBias;

// 5^0 to 5^27, the powers of five below 2^63.
constexpr int kMaxWordPow5 = 27;
constexpr std::array<std::uint64_t, kMaxWordPow5 + 1> kPow5 = [] {
  std::array<std::uint64_t, kMaxWordPow5 + 1> t{};
  std::uint64_t p = 1;
  for (auto &x : t) {
    x = p;
    p *= 5;
  }
  return t;
}();

// Where the dropped fraction lies against one half of a unit of q.
enum class Rest { Zero, BelowHalf, Half, AboveHalf };

struct Scaled {
  std::uint64_t q = 0;
  Rest rest = Rest::Zero;
};

// From the fraction's first bit and whether any bit below it is set.
Rest rest_from_bits(bool half_bit, bool below) {
  if (!half_bit) {
    return below ? Rest::BelowHalf : Rest::Zero;
  }
  return below ? Rest::AboveHalf : Rest::Half;
}

// From a remainder r over a divisor d: whether r is zero, and the sign of
// 2r - d.
Rest rest_from_remainder(bool zero, int twice_against_divisor) {
  if (zero) {
    return Rest::Zero;
  }
  if (twice_against_divisor == 0) {
    return Rest::Half;
  }
  return twice_against_divisor < 0 ? Rest::BelowHalf : Rest::AboveHalf;
}

int floor_log10_pow2(int x) {
  constexpr std::int64_t kLog10Of2Times2To32 = 1292913986;
  return static_cast<int>((x * kLog10Of2Times2To32) >> 32); // arithmetic shift: a floor
}

// k >= 0: m * 5^k < 2^53 * 2^63 = 2^116. When e + k >= 0 the value is an
// integer below 10^19, so m * 5^k fits a word and the shift keeps it
// there. Otherwise the split is at t = -(e + k) bits, and a quotient of at
// least 57 bits from at most 116 leaves t <= 59.
Scaled scale_small_power_up(std::uint64_t m, int shift, int k) {
  const detail::U128 x = detail::mul_64x64(m, kPow5[static_cast<std::size_t>(k)]);
  if (shift >= 0) {
    assert(x.hi == 0 && shift < 64);
    return {x.lo << static_cast<unsigned>(shift), Rest::Zero};
  }
  const auto t = static_cast<unsigned>(-shift);
  assert(t >= 1 && t <= 59 && (x.hi >> t) == 0);
  const std::uint64_t fraction = x.lo & ((std::uint64_t{1} << t) - 1);
  const std::uint64_t half = std::uint64_t{1} << (t - 1);
  return {(x.hi << (64 - t)) | (x.lo >> t),
          rest_from_bits((fraction & half) != 0, (fraction & (half - 1)) != 0)};
}

// k < 0: m * 2^(e+k) = q * 5^-k + r with q < 2^64 and 5^-k < 2^63, so the
// dividend is below 2^127 and its high word below the divisor, as a
// division of two words by one needs; 2r < 2 * 5^-k fits a word.
Scaled scale_small_power_down(std::uint64_t m, int shift, int k) {
  const std::uint64_t d = kPow5[static_cast<std::size_t>(-k)];
  assert(shift >= 0 && shift < 128);
  const auto s = static_cast<unsigned>(shift);
  detail::U128 num;
  if (s >= 64) {
    num.hi = m << (s - 64);
  } else if (s > 0) {
    num.hi = m >> (64 - s);
    num.lo = m << s;
  } else {
    num.lo = m;
  }
  assert(num.hi < d);
  const auto [q, r] = detail::div_128_by_64(num.hi, num.lo, d);
  const int c = 2 * r < d ? -1 : (2 * r == d ? 0 : 1);
  return {q, rest_from_remainder(r == 0, c)};
}

BigNum big_from(std::uint64_t v) {
  BigNum b(static_cast<std::uint32_t>(v >> 32));
  b.shift_left(32);
  b.mul_add(1, static_cast<std::uint32_t>(v));
  return b;
}

// x / 2^t, for a quotient of 57 to 64 bits: the 128 bits that top_bits()
// gives hold the quotient, the fraction's first bit and, folded into the
// lowest one, whether any bit below is set.
Scaled split_bits(const BigNum &x, std::size_t t) {
  const std::size_t q_bits = x.bit_length() - t;
  assert(q_bits >= 57 && q_bits <= 64);
  const detail::U128 top = x.top_bits();
  std::uint64_t q = top.hi;
  std::uint64_t fraction = top.lo; // the fraction's top 64 bits
  bool below = false;              // any set bit under those
  if (q_bits < 64) {
    const auto n = static_cast<unsigned>(q_bits);
    q = top.hi >> (64 - n);
    fraction = (top.hi << n) | (top.lo >> (64 - n));
    below = (top.lo << n) != 0;
  }
  return {q, rest_from_bits((fraction >> 63) != 0, (fraction << 1) != 0 || below)};
}

// num / den, for a quotient below 2^64.
Scaled divide(BigNum &num, BigNum &den) {
  const auto z = static_cast<std::size_t>(den.top_limb_leading_zeros());
  den.shift_left(z);
  num.shift_left(z);
  const std::array<std::uint32_t, 3> quotient = num.divide_normalized(den);
  assert(quotient[2] == 0);
  const std::uint64_t q = (std::uint64_t{quotient[1]} << 32) | quotient[0];
  const bool zero = num.is_zero();
  num.shift_left(1);
  return {q, rest_from_remainder(zero, num.compare(den))};
}

// The magnitudes from 10^-10 to 10^46, everyday ones among them, take
// the two-word ways; the rest the big numbers.
Scaled scale(std::uint64_t m, int e, int k) {
  const int shift = e + k;
  if (k >= 0 && k <= kMaxWordPow5) {
    return scale_small_power_up(m, shift, k);
  }
  if (k < 0 && -k <= kMaxWordPow5) {
    return scale_small_power_down(m, shift, k);
  }
  if (k > 0) {
    // Below 10^-10 nothing is an integer: e + k < 0.
    assert(shift < 0);
    BigNum x = big_from(m);
    detail::mul_pow5(x, k);
    return split_bits(x, static_cast<std::size_t>(-shift));
  }
  assert(shift >= 0);
  BigNum num = big_from(m);
  num.shift_left(static_cast<std::size_t>(shift));
  BigNum den(1);
  detail::mul_pow5(den, -k);
  return divide(num, den);
}

} // namespace

DecimalImage decimal_image(double magnitude) noexcept {
  assert(std::isfinite(magnitude) && magnitude > 0);
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased = static_cast<int>(bits >> kSignificandBits);
  std::uint64_t m = bits & ((std::uint64_t{1} << kSignificandBits) - 1);
  int e = kMinExponent;
  if (biased != 0) {
    m |= std::uint64_t{1} << kSignificandBits;
    e = biased - kExponentBias;
  }
  const int width = static_cast<int>(std::bit_width(m)) + e; // 2^(width-1) <= magnitude < 2^width
  int exponent = floor_log10_pow2(width - 1) + 1;
  Scaled s = scale(m, e, kImageDigits - exponent);
  assert(s.q >= kTen17 && s.q < 10 * kTen18);
  if (s.q >= kTen18) {
    const auto d = static_cast<unsigned>(s.q % 10);
    s.q /= 10;
    ++exponent;
    if (d != 0 || s.rest != Rest::Zero) {
      if (d < 5) {
        s.rest = Rest::BelowHalf;
      } else {
        s.rest = d == 5 && s.rest == Rest::Zero ? Rest::Half : Rest::AboveHalf;
      }
    }
  }
  if (s.rest == Rest::AboveHalf || (s.rest == Rest::Half && s.q % 2 == 1)) {
    ++s.q;
    if (s.q == kTen18) {
      s.q = kTen17;
      ++exponent;
    }
  }
  DecimalImage img;
  for (auto i = img.digits.size(); i-- > 0;) {
    img.digits[i] = static_cast<char>('0' + s.q % 10);
    s.q /= 10;
  }
  img.exponent = exponent;
  return img;
}

} // namespace quadsolve
