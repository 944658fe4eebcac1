// SPDX-License-Identifier: MIT
// The arithmetic of the portable extended type: each operation's exact
// result, rounded once (round_pack). Its decimal reading is in
// soft_extended_from_decimal.cpp.
#include "soft_extended.h"

#include "uint128.h"

#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace quadsolve {

namespace {

using detail::div_128_by_64;
using detail::less;
using detail::mul_64x64;
using detail::U128;
using std::uint64_t;

constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr uint64_t kQuietBit = uint64_t{1} << 62;
constexpr uint64_t kHalf = kIntegerBit; // the rounding word's halfway point
constexpr int kMaxBiased = 0x7FFF;      // infinities and NaNs

// A finite nonzero value is sig * 2^(e - 63) with bit 63 of sig set:
// subnormal operands are normalized on the way in, with an exponent below
// the format's range.
enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };

struct Unpacked {
  Kind kind = Kind::Zero;
  bool negative = false;
  int e = 0;
  uint64_t sig = 0;
};

// Zeros, subnormals, infinities and NaNs: the rare fields.
[[gnu::noinline]] Unpacked unpack_special(SoftExtended x) {
  Unpacked u;
  u.negative = (x.sign_exponent() & SoftExtended::kSignBit) != 0;
  const int field = x.sign_exponent() & SoftExtended::kExponentMask;
  u.sig = x.significand();
  if (field == kMaxBiased) {
    u.kind = (u.sig << 1) == 0 ? Kind::Infinite : Kind::NaN;
  } else if (u.sig == 0) {
    u.kind = Kind::Zero;
  } else {
    const int lz = std::countl_zero(u.sig);
    u.kind = Kind::Finite;
    u.sig <<= lz;
    u.e = 1 - SoftExtended::kBias - lz;
  }
  return u;
}

// A condition as 0 or 1.
inline uint64_t bit(bool b) { return static_cast<uint64_t>(b); }

// Exponent fields 1 to 0x7FFE: finite, nonzero, not subnormal.
inline bool is_normal(SoftExtended x) {
  return static_cast<unsigned>(x.sign_exponent() & SoftExtended::kExponentMask) - 1U <
         static_cast<unsigned>(kMaxBiased - 1);
}

inline bool is_negative(SoftExtended x) {
  return (x.sign_exponent() & SoftExtended::kSignBit) != 0;
}

// The unbiased exponent of a normal value.
inline int exponent(SoftExtended x) {
  return (x.sign_exponent() & SoftExtended::kExponentMask) - SoftExtended::kBias;
}

inline Unpacked unpack(SoftExtended x) {
  if (is_normal(x)) [[likely]] {
    return {Kind::Finite, is_negative(x), exponent(x), x.significand()};
  }
  return unpack_special(x);
}

std::uint16_t sign_field(bool negative) { return negative ? SoftExtended::kSignBit : 0; }

SoftExtended zero(bool negative) { return SoftExtended::from_fields(sign_field(negative), 0); }

SoftExtended infinity(bool negative) {
  return SoftExtended::from_fields(sign_field(negative) | kMaxBiased, kIntegerBit);
}

// A result below the normal range: shifted to the subnormal grid first,
// with what falls off kept in the lowest bit of rest, so that it too is
// rounded once.
[[gnu::noinline]] SoftExtended round_subnormal(bool negative, int biased, uint64_t sig,
                                               uint64_t rest) {
  const int shift = 1 - biased;
  if (shift < 64) {
    const auto s = static_cast<unsigned>(shift);
    const uint64_t lost = (rest << (64U - s)) != 0 ? 1 : 0;
    rest = (sig << (64U - s)) | (rest >> s) | lost;
    sig >>= s;
  } else if (shift == 64) {
    rest = sig | (rest != 0 ? 1 : 0);
    sig = 0;
  } else {
    rest = 1; // below half of the smallest subnormal, and not zero
    sig = 0;
  }
  if (rest > kHalf || (rest == kHalf && (sig & 1) != 0)) {
    ++sig;
  }
  // Rounded up to 2^63: the smallest normal, exponent field 1.
  const std::uint16_t field = (sig & kIntegerBit) != 0 ? 1 : 0;
  return SoftExtended::from_fields(sign_field(negative) | field, sig);
}

// The one rounding of every operation. The exact result is
// (sig + rest / 2^64) * 2^(e - 63) with bit 63 of sig set; rest need only
// be exact in its top bit (the round bit) and in whether the others are
// all zero, which is why callers may fold lost bits into its lowest bit.
// The decision to round up is arithmetic, not a branch: it is as good as
// random, and a mispredicted branch costs more than the rest of it.
inline SoftExtended round_pack(bool negative, int e, uint64_t sig, uint64_t rest) {
  int biased = e + SoftExtended::kBias;
  if (biased <= 0) [[unlikely]] {
    return round_subnormal(negative, biased, sig, rest);
  }
  const uint64_t up =
      static_cast<uint64_t>(rest > kHalf) | (static_cast<uint64_t>(rest == kHalf) & sig & 1);
  sig += up;
  if (sig == 0) [[unlikely]] { // all ones rounded up: 2^64
    sig = kIntegerBit;
    ++biased;
  }
  if (biased >= kMaxBiased) [[unlikely]] {
    return infinity(negative);
  }
  return SoftExtended::from_fields(
      static_cast<std::uint16_t>(sign_field(negative) | static_cast<unsigned>(biased)), sig);
}

// What the unit gives for an invalid operation (inf - inf, 0 * inf, 0/0,
// sqrt of a negative): the negative quiet NaN with no payload.
constexpr SoftExtended kDefaultNan =
    SoftExtended::from_fields(SoftExtended::kSignBit | kMaxBiased, kIntegerBit | kQuietBit);

SoftExtended quiet(SoftExtended x) {
  return SoftExtended::from_fields(x.sign_exponent(), x.significand() | kQuietBit);
}

// A NaN operand comes back quiet. Of two, the unit takes a quiet one over
// a signaling one, and otherwise the larger significand (the positive one
// when they are equal).
SoftExtended propagate_nan(SoftExtended x, SoftExtended y) {
  const bool x_nan = unpack(x).kind == Kind::NaN;
  const bool y_nan = unpack(y).kind == Kind::NaN;
  if (x_nan && y_nan) {
    const bool x_quiet = (x.significand() & kQuietBit) != 0;
    const bool y_quiet = (y.significand() & kQuietBit) != 0;
    if (x_quiet != y_quiet) {
      return quiet(x_quiet ? x : y);
    }
    if (x.significand() == y.significand()) {
      return quiet((x.sign_exponent() & SoftExtended::kSignBit) == 0 ? x : y);
    }
    return quiet(x.significand() > y.significand() ? x : y);
  }
  return quiet(x_nan ? x : y);
}

// Shifts a 128-bit (hi:lo) left so that bit 127 is set; returns the count.
int normalize(uint64_t &hi, uint64_t &lo) {
  if (hi == 0) {
    hi = lo;
    lo = 0;
    const int lz = std::countl_zero(hi);
    hi <<= lz;
    return 64 + lz;
  }
  const int lz = std::countl_zero(hi);
  if (lz != 0) {
    hi = (hi << lz) | (lo >> (64 - lz));
    lo <<= lz;
  }
  return lz;
}

// The sum of two finite nonzero values, each sig * 2^(e - 63) with bit 63
// of sig set. The order of the operands, a carry and the signs are as good
// as random for everyday operands, so the everyday case (exponents less
// than 64 apart) selects by masks instead of branching: the sum and the
// difference are both formed, and one is taken.
// Inlined by force into the operators: the compiler would keep it one
// call deeper, as three callers share it.
[[gnu::always_inline]] inline SoftExtended add_finite(bool x_negative, int x_e, uint64_t x_sig,
                                                      bool y_negative, int y_e, uint64_t y_sig) {
  // bit() keeps each flag a number, so that they combine without a branch.
  const uint64_t swap = bit(x_e < y_e) | (bit(x_e == y_e) & bit(x_sig < y_sig));
  const uint64_t swap_mask = 0 - swap;
  const uint64_t big = x_sig ^ ((x_sig ^ y_sig) & swap_mask);
  const uint64_t small = y_sig ^ ((x_sig ^ y_sig) & swap_mask);
  const int e = x_e ^ ((x_e ^ y_e) & static_cast<int>(swap_mask));
  const bool negative = (bit(x_negative) ^ (bit(x_negative != y_negative) & swap)) != 0;
  // The smaller aligned below the larger in 128 bits. Past that, its bits
  // are folded into the lowest one: it is then at least 2^64 times
  // smaller, so the result moves by at most one place and that bit stays
  // below the round bit.
  const auto d = static_cast<unsigned>(std::abs(x_e - y_e));
  uint64_t bh = 0;
  uint64_t bl = 0;
  if (d < 64) [[likely]] {
    bh = small >> d;
    bl = (small << (63U - d)) << 1U;
  } else if (d == 64) {
    bl = small;
  } else if (d < 128) {
    bl = (small >> (d - 64U)) | ((small << (128U - d)) != 0 ? 1 : 0);
  } else {
    bl = 1;
  }
  // The sum; when it carries out, one place right, the lost bit kept.
  const uint64_t sum = big + bh;
  const uint64_t carry = sum < big ? 1 : 0;
  const uint64_t sum_hi = (sum >> carry) | (carry << 63);
  const uint64_t sum_lo = (bl >> carry) | ((sum << 63) & (0 - carry)) | (bl & carry);
  // The difference, shifted up until its top bit is set.
  uint64_t diff_lo = 0 - bl;
  uint64_t diff_hi = big - bh - static_cast<uint64_t>(bl != 0);
  const bool subtract = x_negative != y_negative;
  if ((bit(subtract) & bit(diff_hi == 0)) != 0) [[unlikely]] {
    if (diff_lo == 0) {
      return zero(false); // x - x is +0 when rounding to nearest
    }
    const int shift = normalize(diff_hi, diff_lo);
    return round_pack(negative, e - shift, diff_hi, diff_lo);
  }
  const auto lz = static_cast<unsigned>(std::countl_zero(diff_hi | 1));
  diff_hi = (diff_hi << lz) | ((diff_lo >> 1U) >> (63U - lz));
  diff_lo <<= lz;
  const uint64_t take = 0 - static_cast<uint64_t>(subtract);
  return round_pack(negative, subtract ? e - static_cast<int>(lz) : e + static_cast<int>(carry),
                    (diff_hi & take) | (sum_hi & ~take), (diff_lo & take) | (sum_lo & ~take));
}

SoftExtended add(SoftExtended x, SoftExtended y) {
  const Unpacked a = unpack(x);
  const Unpacked b = unpack(y);
  if (a.kind == Kind::NaN || b.kind == Kind::NaN) {
    return propagate_nan(x, y);
  }
  if (a.kind == Kind::Infinite) {
    return b.kind == Kind::Infinite && a.negative != b.negative ? kDefaultNan : x;
  }
  if (b.kind == Kind::Infinite) {
    return y;
  }
  if (a.kind == Kind::Zero) {
    // Zeros of opposite signs sum to +0 when rounding to nearest.
    return b.kind == Kind::Zero ? zero(a.negative && b.negative) : y;
  }
  if (b.kind == Kind::Zero) {
    return x;
  }
  return add_finite(a.negative, a.e, a.sig, b.negative, b.e, b.sig);
}

// The product of two finite nonzero significands, the exponents' sum e.
// The 128-bit product is exact: one rounding, no sticky bit needed. It
// lies in [2^126, 2^128): its top bit is bit 127 or bit 126, shifted up by
// one place without a branch in the second case.
inline SoftExtended multiply_finite(bool negative, int e, uint64_t a, uint64_t b) {
  const U128 p = mul_64x64(a, b);
  const uint64_t top = p.hi >> 63;
  const uint64_t hi = (p.hi << (1 - top)) | ((p.lo >> 63) & (1 - top));
  const uint64_t lo = p.lo << (1 - top);
  return round_pack(negative, e + static_cast<int>(top), hi, lo);
}

SoftExtended multiply(SoftExtended x, SoftExtended y) {
  const Unpacked a = unpack(x);
  const Unpacked b = unpack(y);
  if (a.kind == Kind::NaN || b.kind == Kind::NaN) {
    return propagate_nan(x, y);
  }
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::Infinite || b.kind == Kind::Infinite) {
    return a.kind == Kind::Zero || b.kind == Kind::Zero ? kDefaultNan : infinity(negative);
  }
  if (a.kind == Kind::Zero || b.kind == Kind::Zero) {
    return zero(negative);
  }
  return multiply_finite(negative, a.e + b.e, a.sig, b.sig);
}

// The quotient of two finite nonzero significands, the exponents'
// difference e: 64 bits with bit 63 set, the dividend shifted by 63 or 64
// places, whichever keeps the quotient in [2^63, 2^64). Selected, not
// branched on: which one it is is as good as random.
inline SoftExtended divide_finite(bool negative, int e, uint64_t a, uint64_t b) {
  const uint64_t ge = a >= b ? 1 : 0;
  const uint64_t hi = a >> ge;
  const uint64_t lo = (a << 63) & (0 - ge);
  const auto [q, r] = div_128_by_64(hi, lo, b);
  // The remainder against half the divisor gives the round bit and the
  // sticky bit without a second division: above half, half|1; exactly
  // half, half; below it and nonzero, 1; zero, 0.
  const uint64_t other = b - r;
  const uint64_t rest = (static_cast<uint64_t>(r >= other) << 63) | (bit(r != 0) & bit(r != other));
  return round_pack(negative, e - 1 + static_cast<int>(ge), q, rest);
}

SoftExtended divide(SoftExtended x, SoftExtended y) {
  const Unpacked a = unpack(x);
  const Unpacked b = unpack(y);
  if (a.kind == Kind::NaN || b.kind == Kind::NaN) {
    return propagate_nan(x, y);
  }
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::Infinite) {
    return b.kind == Kind::Infinite ? kDefaultNan : infinity(negative);
  }
  if (b.kind == Kind::Infinite) {
    return zero(negative);
  }
  if (b.kind == Kind::Zero) {
    return a.kind == Kind::Zero ? kDefaultNan : infinity(negative);
  }
  if (a.kind == Kind::Zero) {
    return zero(negative);
  }
  return divide_finite(negative, a.e - b.e, a.sig, b.sig);
}

// a - b, modulo 2^128.
U128 difference(U128 a, U128 b) { return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo}; }

// floor(sqrt(n)) for 2^126 <= n < 2^128, and n minus its square. A
// double's square root is the first guess q, within 2^12 of the root r
// (the double holds n to about 2^-52 of itself). One Newton step then
// moves it by (n - q^2) / (2q) = (r - q) + (r - q)^2 / (2q): the error term
// is below 2^24 / 2^64, and the correction itself, below 2^13, needs no
// more than a double's precision, so no integer division is needed.
// Rounded towards r's floor (one less when moving down), the step lands on
// it but for values within about 2^-30 of an integer; the last steps, in
// exact integers, make the root exact whatever the guess was. Everything
// on the way is selected by masks and converted through signed integers
// below 2^63 (unsigned conversions branch on the top bit): whether the
// guess is above the root is as good as random.
std::pair<uint64_t, U128> isqrt_128(U128 n) {
  const double guess =
      std::sqrt(static_cast<double>(static_cast<std::int64_t>(n.hi >> 1)) * 0x1p65);
  // Ready while the integers below are worked out: the step then waits on
  // a product, not on a division.
  const double half_reciprocal = 0.5 / guess;
  // guess lies in [2^63, 2^64]: less 2^63, exactly, it converts as signed.
  constexpr double kBelow2To64 = 0x1.fffffffffffffp63;
  uint64_t q = (uint64_t{1} << 63) + static_cast<uint64_t>(static_cast<std::int64_t>(
                                         (guess < kBelow2To64 ? guess : kBelow2To64) - 0x1p63));
  const U128 first = mul_64x64(q, q);
  const bool above = less(n, first);
  // |n - q^2|, below 2^78: the wrapped difference, negated when q is above.
  const U128 wrapped = difference(n, first);
  const uint64_t flip = 0 - static_cast<uint64_t>(above);
  const uint64_t diff_lo = (wrapped.lo ^ flip) - flip;
  const uint64_t diff_hi = (wrapped.hi ^ flip) + (flip & (wrapped.lo == 0 ? 1 : 0));
  const double step = (static_cast<double>(static_cast<std::int64_t>(diff_hi)) * 0x1p64 +
                       static_cast<double>(static_cast<std::int64_t>(diff_lo >> 1)) * 2.0) *
                      half_reciprocal;
  // Bounded only so that the conversion is defined whatever happens (and
  // by comparisons, which compile to one instruction each, not by fmin and
  // fmax, which are calls).
  const double bounded = step > 0.0 ? (step < 0x1p32 ? step : 0x1p32) : 0.0;
  const auto s = static_cast<uint64_t>(static_cast<std::int64_t>(bounded));
  // q + s, or q - s - 1 when above: s ^ flip is -s - 1 then.
  const uint64_t moved = q + (s ^ flip);
  q = !above && moved < q ? ~uint64_t{0} : moved;
  U128 square = mul_64x64(q, q);
  while (less(n, square)) {
    --q;
    square = mul_64x64(q, q);
  }
  U128 rem = difference(n, square);
  // (q + 1)^2 <= n exactly when n - q^2 >= 2q + 1, that is when it is
  // above 2q.
  while (less(U128{q >> 63, q << 1}, rem)) {
    rem = difference(rem, U128{q >> 63, (q << 1) | 1});
    ++q;
  }
  return {q, rem};
}

SoftExtended square_root(SoftExtended x) {
  const Unpacked a = unpack(x);
  if (a.kind == Kind::NaN) {
    return quiet(x);
  }
  if (a.kind == Kind::Zero) {
    return x; // sqrt(-0) is -0
  }
  if (a.negative) {
    return kDefaultNan;
  }
  if (a.kind == Kind::Infinite) {
    return x;
  }
  // x = n * 2^(2k) with n = sig * 2^64 or sig * 2^63, whichever makes the
  // power even; then sqrt(x) = sqrt(n) * 2^k with sqrt(n) in [2^63, 2^64).
  // Selected, not branched on: the exponent's parity is as good as random.
  const auto even = static_cast<uint64_t>((a.e & 1) == 0);
  const U128 n{a.sig >> even, (a.sig << 63) & (0 - even)};
  const int k = (a.e - 127 + static_cast<int>(even)) / 2;
  const auto [root, rem] = isqrt_128(n);
  // sqrt(n) >= root + 1/2 exactly when n - root^2 > root; it is never equal
  // to it, so there is no tie.
  const uint64_t above_half = bit(rem.hi != 0) | bit(rem.lo > root);
  const auto inexact = static_cast<uint64_t>((rem.hi | rem.lo) != 0);
  return round_pack(false, k + 63, root, (above_half << 63) | inexact);
}

} // namespace

namespace detail {

SoftExtended round_and_pack(bool negative, int e, uint64_t sig, uint64_t rest) noexcept {
  return round_pack(negative, e, sig, rest);
}

} // namespace detail

SoftExtended SoftExtended::from_unusual_double(double d) noexcept {
  const auto bits = std::bit_cast<uint64_t>(d);
  const bool negative = (bits >> 63) != 0;
  const auto field = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (field == 0x7FF) {
    if (mantissa == 0) {
      return infinity(negative);
    }
    // Loading a signaling NaN quiets it.
    return from_fields(sign_field(negative) | kMaxBiased,
                       kIntegerBit | kQuietBit | (mantissa << 11));
  }
  if (mantissa == 0) {
    return zero(negative);
  }
  // A double subnormal is a normal extended value.
  const int lz = std::countl_zero(mantissa);
  const int e = -1011 - lz; // mantissa * 2^-1074 = (mantissa << lz) * 2^(e - 63)
  return from_fields(
      static_cast<std::uint16_t>(sign_field(negative) | static_cast<unsigned>(e + kBias)),
      mantissa << lz);
}

SoftExtended SoftExtended::pow10(int n) noexcept {
  assert(n >= 0 && n <= 27);
  // 10^n = 5^n * 2^n, and 5^n fits the significand.
  static constexpr std::array<SoftExtended, 28> kPowers = [] {
    std::array<SoftExtended, 28> t{};
    uint64_t five = 1;
    for (int i = 0; i < 28; ++i, five *= 5) {
      const int lz = std::countl_zero(five);
      t[static_cast<std::size_t>(i)] =
          from_fields(static_cast<std::uint16_t>(63 - lz + kBias + i), five << lz);
    }
    return t;
  }();
  return kPowers[static_cast<std::size_t>(n)];
}

double SoftExtended::unusual_to_double() const noexcept {
  const Unpacked a = unpack(*this);
  const uint64_t sign = a.negative ? uint64_t{1} << 63 : 0;
  switch (a.kind) {
  case Kind::Zero:
    return std::bit_cast<double>(sign);
  case Kind::Infinite:
    return std::bit_cast<double>(sign | (uint64_t{0x7FF} << 52));
  case Kind::NaN:
    return std::bit_cast<double>(sign | (uint64_t{0x7FF} << 52) | (uint64_t{1} << 51) |
                                 ((a.sig >> 11) & ((uint64_t{1} << 52) - 1)));
  case Kind::Finite:
    break;
  }
  int biased = a.e + 1023;
  // 11 bits go below a normal double's 53; a subnormal loses more, all in
  // this one rounding.
  const int shift = biased >= 1 ? 11 : 12 - biased;
  uint64_t m = 0;
  uint64_t rest = 0;
  if (shift < 64) {
    const auto s = static_cast<unsigned>(shift);
    m = a.sig >> s;
    rest = a.sig << (64U - s);
  } else if (shift == 64) {
    rest = a.sig;
  } else {
    rest = 1;
  }
  if (rest > kHalf || (rest == kHalf && (m & 1) != 0)) {
    ++m;
  }
  if (biased < 1) {
    // Rounding up to 2^52 gives the smallest normal, by the same bits.
    return std::bit_cast<double>(sign | m);
  }
  if (m == uint64_t{1} << 53) {
    m >>= 1;
    ++biased;
  }
  if (biased >= 0x7FF) {
    return std::bit_cast<double>(sign | (uint64_t{0x7FF} << 52));
  }
  return std::bit_cast<double>(sign | (static_cast<uint64_t>(biased) << 52) |
                               (m & ((uint64_t{1} << 52) - 1)));
}

// The operators go straight to the arithmetic when both operands are
// normal, as every everyday one is; the rest take the general way.
SoftExtended operator+(SoftExtended x, SoftExtended y) noexcept {
  if (is_normal(x) && is_normal(y)) [[likely]] {
    return add_finite(is_negative(x), exponent(x), x.significand(), is_negative(y), exponent(y),
                      y.significand());
  }
  return add(x, y);
}

SoftExtended operator-(SoftExtended x, SoftExtended y) noexcept {
  if (is_normal(x) && is_normal(y)) [[likely]] {
    return add_finite(is_negative(x), exponent(x), x.significand(), !is_negative(y), exponent(y),
                      y.significand());
  }
  // A NaN subtrahend comes back with its own sign.
  if (unpack(y).kind == Kind::NaN) {
    return propagate_nan(x, y);
  }
  return add(x, -y);
}

SoftExtended operator*(SoftExtended x, SoftExtended y) noexcept {
  if (is_normal(x) && is_normal(y)) [[likely]] {
    return multiply_finite(is_negative(x) != is_negative(y), exponent(x) + exponent(y),
                           x.significand(), y.significand());
  }
  return multiply(x, y);
}

SoftExtended operator/(SoftExtended x, SoftExtended y) noexcept {
  if (is_normal(x) && is_normal(y)) [[likely]] {
    return divide_finite(is_negative(x) != is_negative(y), exponent(x) - exponent(y),
                         x.significand(), y.significand());
  }
  return divide(x, y);
}

SoftExtended sqrt(SoftExtended x) noexcept { return square_root(x); }

} // namespace quadsolve
