// SPDX-License-Identifier: MIT
// The arithmetic of the portable extended type: each operation's exact
// result, rounded once (round_and_pack). Its decimal reading is in
// soft_extended_from_decimal.cpp.
#include "soft_extended.h"

#include "uint128.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <utility>

namespace quadsolve {

namespace {

using detail::div_128_by_64;
using detail::less;
using detail::mul_64x64;
using detail::round_and_pack;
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

Unpacked unpack(SoftExtended x) {
  Unpacked u;
  u.negative = (x.sign_exponent() & SoftExtended::kSignBit) != 0;
  const int field = x.sign_exponent() & SoftExtended::kExponentMask;
  u.sig = x.significand();
  if (field == kMaxBiased) {
    u.kind = (u.sig << 1) == 0 ? Kind::Infinite : Kind::NaN;
  } else if (field == 0) {
    if (u.sig == 0) {
      u.kind = Kind::Zero;
    } else {
      const int lz = std::countl_zero(u.sig);
      u.kind = Kind::Finite;
      u.sig <<= lz;
      u.e = 1 - SoftExtended::kBias - lz;
    }
  } else {
    u.kind = Kind::Finite;
    u.e = field - SoftExtended::kBias;
  }
  return u;
}

std::uint16_t sign_field(bool negative) { return negative ? SoftExtended::kSignBit : 0; }

SoftExtended zero(bool negative) { return SoftExtended::from_fields(sign_field(negative), 0); }

SoftExtended infinity(bool negative) {
  return SoftExtended::from_fields(sign_field(negative) | kMaxBiased, kIntegerBit);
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

SoftExtended add(SoftExtended x, SoftExtended y) {
  Unpacked a = unpack(x);
  Unpacked b = unpack(y);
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
  if (a.e < b.e || (a.e == b.e && a.sig < b.sig)) {
    std::swap(a, b);
  }
  // b aligned below a in 128 bits. Past that, its bits are folded into the
  // lowest one: it is then at least 2^64 times smaller, so the result
  // moves by at most one place and that bit stays below the round bit.
  const auto d = static_cast<unsigned>(a.e - b.e);
  uint64_t bh = 0;
  uint64_t bl = 0;
  if (d == 0) {
    bh = b.sig;
  } else if (d < 64) {
    bh = b.sig >> d;
    bl = b.sig << (64U - d);
  } else if (d == 64) {
    bl = b.sig;
  } else if (d < 128) {
    bl = (b.sig >> (d - 64U)) | ((b.sig << (128U - d)) != 0 ? 1 : 0);
  } else {
    bl = 1;
  }
  int e = a.e;
  if (a.negative == b.negative) {
    uint64_t hi = a.sig + bh;
    uint64_t lo = bl;
    if (hi < a.sig) { // carried out: one place right, the lost bit kept
      lo = (lo >> 1) | (hi << 63) | (lo & 1);
      hi = (hi >> 1) | kIntegerBit;
      ++e;
    }
    return round_and_pack(a.negative, e, hi, lo);
  }
  uint64_t lo = 0 - bl;
  uint64_t hi = a.sig - bh - (bl != 0 ? 1 : 0);
  if (hi == 0 && lo == 0) {
    return zero(false); // x - x is +0 when rounding to nearest
  }
  e -= normalize(hi, lo);
  return round_and_pack(a.negative, e, hi, lo);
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
  // The 128-bit product is exact: one rounding, no sticky bit needed.
  U128 p = mul_64x64(a.sig, b.sig);
  int e = a.e + b.e;
  if ((p.hi & kIntegerBit) != 0) {
    ++e;
  } else {
    p.hi = (p.hi << 1) | (p.lo >> 63);
    p.lo <<= 1;
  }
  return round_and_pack(negative, e, p.hi, p.lo);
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
  // A 64-bit quotient with bit 63 set: the dividend shifted by 63 or 64
  // places, whichever keeps the quotient in [2^63, 2^64).
  int e = a.e - b.e;
  uint64_t hi = a.sig;
  uint64_t lo = 0;
  if (a.sig >= b.sig) {
    lo = a.sig << 63;
    hi = a.sig >> 1;
  } else {
    --e;
  }
  const auto [q, r] = div_128_by_64(hi, lo, b.sig);
  // The remainder against half the divisor gives the round bit and the
  // sticky bit without a second division.
  uint64_t rest = 0;
  if (r != 0) {
    const uint64_t other = b.sig - r;
    rest = r > other ? kHalf | 1 : (r == other ? kHalf : 1);
  }
  return round_and_pack(negative, e, q, rest);
}

// floor(sqrt(n)) for 2^126 <= n < 2^128, and n minus its square. A
// double's square root is the first guess only (within 2^12 of the
// root); one integer Newton step brings it within one, and the last
// steps make it exact.
std::pair<uint64_t, U128> isqrt_128(U128 n) {
  const double approx = static_cast<double>(n.hi) * 0x1p64 + static_cast<double>(n.lo);
  const double guess = std::sqrt(approx);
  uint64_t q = guess >= 0x1p64 ? ~uint64_t{0} : static_cast<uint64_t>(guess);
  // q' = (q + n / q) / 2, with n / q taken in two steps as it may pass 64
  // bits.
  const uint64_t qh = n.hi / q;
  const uint64_t ql = div_128_by_64(n.hi % q, n.lo, q).first;
  uint64_t sum_lo = q + ql;
  const uint64_t sum_hi = qh + (sum_lo < q ? 1 : 0);
  sum_lo = (sum_lo >> 1) | (sum_hi << 63);
  q = (sum_hi >> 1) != 0 ? ~uint64_t{0} : sum_lo;
  while (less(n, mul_64x64(q, q))) {
    --q;
  }
  while (q != ~uint64_t{0} && !less(n, mul_64x64(q + 1, q + 1))) {
    ++q;
  }
  const U128 sq = mul_64x64(q, q);
  const U128 rem{n.hi - sq.hi - (n.lo < sq.lo ? 1 : 0), n.lo - sq.lo};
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
  const bool odd = (a.e & 1) != 0;
  const U128 n = odd ? U128{a.sig, 0} : U128{a.sig >> 1, a.sig << 63};
  const int k = odd ? (a.e - 127) / 2 : (a.e - 126) / 2;
  const auto [root, rem] = isqrt_128(n);
  // sqrt(n) >= root + 1/2 exactly when n - root^2 > root; it is never equal
  // to it, so there is no tie.
  uint64_t rest = 0;
  if (rem.hi != 0 || rem.lo > root) {
    rest = kHalf | 1;
  } else if (rem.lo != 0) {
    rest = 1;
  }
  return round_and_pack(false, k + 63, root, rest);
}

} // namespace

namespace detail {

// The one rounding of every operation. The exact result is
// (sig + rest / 2^64) * 2^(e - 63) with bit 63 of sig set; rest need only
// be exact in its top bit (the round bit) and in whether the others are
// all zero, which is why callers may fold lost bits into its lowest bit.
// Below the normal range the value is shifted to the subnormal grid
// first, with what falls off kept in that lowest bit, so that it too is
// rounded once.
SoftExtended round_and_pack(bool negative, int e, uint64_t sig, uint64_t rest) noexcept {
  int biased = e + SoftExtended::kBias;
  if (biased <= 0) {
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
  if (rest > kHalf || (rest == kHalf && (sig & 1) != 0)) {
    if (++sig == 0) {
      sig = kIntegerBit;
      ++biased;
    }
  }
  if (biased >= kMaxBiased) {
    return infinity(negative);
  }
  return SoftExtended::from_fields(
      static_cast<std::uint16_t>(sign_field(negative) | static_cast<unsigned>(biased)), sig);
}

} // namespace detail

SoftExtended SoftExtended::from_double(double d) noexcept {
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
  if (field == 0) {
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
  return from_fields(static_cast<std::uint16_t>(sign_field(negative) |
                                                static_cast<unsigned>(field - 1023 + kBias)),
                     kIntegerBit | (mantissa << 11));
}

SoftExtended SoftExtended::from_u64(std::uint64_t u) noexcept {
  if (u == 0) {
    return {};
  }
  const int lz = std::countl_zero(u);
  return from_fields(static_cast<std::uint16_t>(63 - lz + kBias), u << lz);
}

SoftExtended SoftExtended::pow10(int n) noexcept {
  assert(n >= 0 && n <= 27);
  // 10^n = 5^n * 2^n, and 5^n fits the significand.
  uint64_t five = 1;
  for (int i = 0; i < n; ++i) {
    five *= 5;
  }
  const SoftExtended f = from_u64(five);
  return from_fields(static_cast<std::uint16_t>(f.sign_exponent_ + n), f.significand_);
}

double SoftExtended::to_double() const noexcept {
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

SoftExtended operator+(SoftExtended x, SoftExtended y) noexcept { return add(x, y); }

SoftExtended operator-(SoftExtended x, SoftExtended y) noexcept {
  // A NaN subtrahend comes back with its own sign.
  if (unpack(y).kind == Kind::NaN) {
    return propagate_nan(x, y);
  }
  return add(x, -y);
}

SoftExtended operator*(SoftExtended x, SoftExtended y) noexcept { return multiply(x, y); }

SoftExtended operator/(SoftExtended x, SoftExtended y) noexcept { return divide(x, y); }

SoftExtended sqrt(SoftExtended x) noexcept { return square_root(x); }

} // namespace quadsolve
