// SPDX-License-Identifier: MIT
#include "soft_extended.h"

#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

// The 64x64-bit products and 128/64-bit quotients use the compiler's
// 128-bit integer where it has one; elsewhere (32-bit targets) they are
// built from 32-bit halves. QUADSOLVE_SOFT_EXTENDED_PORTABLE forces the
// second way, so that a build here tests the code the 32-bit targets run.
#if defined(__SIZEOF_INT128__) && !defined(QUADSOLVE_SOFT_EXTENDED_PORTABLE)
#define QUADSOLVE_SOFT_EXTENDED_INT128 1
#else
#define QUADSOLVE_SOFT_EXTENDED_INT128 0
#endif

namespace quadsolve {

namespace {

using std::uint32_t;
using std::uint64_t;

constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr uint64_t kQuietBit = uint64_t{1} << 62;
constexpr uint64_t kHalf = kIntegerBit; // the rounding word's halfway point
constexpr int kMaxBiased = 0x7FFF;      // infinities and NaNs

struct U128 {
  uint64_t hi = 0;
  uint64_t lo = 0;
};

#if QUADSOLVE_SOFT_EXTENDED_INT128
using Wide = __uint128_t;

U128 mul_64x64(uint64_t a, uint64_t b) {
  const Wide p = static_cast<Wide>(a) * b;
  return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
}

// (hi:lo) / d and its remainder; hi < d.
std::pair<uint64_t, uint64_t> div_128_by_64(uint64_t hi, uint64_t lo, uint64_t d) {
  const Wide n = (static_cast<Wide>(hi) << 64) | lo;
  return {static_cast<uint64_t>(n / d), static_cast<uint64_t>(n % d)};
}
#else
U128 mul_64x64(uint64_t a, uint64_t b) {
  const uint64_t a0 = a & 0xFFFFFFFFU;
  const uint64_t a1 = a >> 32;
  const uint64_t b0 = b & 0xFFFFFFFFU;
  const uint64_t b1 = b >> 32;
  const uint64_t p00 = a0 * b0;
  const uint64_t p01 = a0 * b1;
  const uint64_t p10 = a1 * b0;
  const uint64_t p11 = a1 * b1;
  // The middle column: at most 3 * (2^32 - 1), no overflow of 64 bits.
  const uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFU) + (p10 & 0xFFFFFFFFU);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & 0xFFFFFFFFU)};
}

// Shift-and-subtract, one quotient bit a step: slow beside a hardware
// divide, but short and plainly right. hi < d keeps the remainder below d.
std::pair<uint64_t, uint64_t> div_128_by_64(uint64_t hi, uint64_t lo, uint64_t d) {
  for (int i = 0; i < 64; ++i) {
    const bool carry = (hi >> 63) != 0;
    hi = (hi << 1) | (lo >> 63);
    lo <<= 1;
    if (carry || hi >= d) {
      hi -= d; // wraps to the right value when carry is set
      lo |= 1;
    }
  }
  return {lo, hi};
}
#endif

bool less(U128 a, U128 b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }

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

// The one rounding of every operation. The exact result is
// (sig + rest / 2^64) * 2^(e - 63) with bit 63 of sig set; rest need only
// be exact in its top bit (the round bit) and in whether the others are
// all zero, which is why callers may fold lost bits into its lowest bit.
// Below the normal range the value is shifted to the subnormal grid
// first, with what falls off kept in that lowest bit, so that it too is
// rounded once.
SoftExtended round_and_pack(bool negative, int e, uint64_t sig, uint64_t rest) {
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

// ---- Decimal reading ----------------------------------------------------

// A natural number of up to kLimbs 32-bit limbs, least significant first.
// Only the first size_ limbs are ever read, so the array is left
// uninitialized: it is large, and a reading makes three of them.
class BigNum {
public:
  // The largest numbers a reading builds: the kept digits (below
  // 10^11601, 38,539 bits) and 5^16551 (38,431 bits), aligned with each
  // other and then shifted by up to 126 bits for the division, with a limb
  // to spare above.
  static constexpr std::size_t kLimbs = 1232;

  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): see above
  explicit BigNum(uint32_t v) : size_(v != 0 ? 1 : 0) { limbs_[0] = v; }

  [[nodiscard]] bool is_zero() const { return size_ == 0; }

  // *this = *this * m + a.
  void mul_add(uint32_t m, uint32_t a) {
    uint64_t carry = a;
    for (std::size_t i = 0; i < size_; ++i) {
      const uint64_t t = static_cast<uint64_t>(limbs_[i]) * m + carry;
      limbs_[i] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) {
      assert(size_ < kLimbs);
      limbs_[size_++] = static_cast<uint32_t>(carry);
    }
  }

  [[nodiscard]] std::size_t bit_length() const {
    if (size_ == 0) {
      return 0;
    }
    return size_ * 32 - static_cast<std::size_t>(std::countl_zero(limbs_[size_ - 1]));
  }

  void shift_left(std::size_t bits) {
    if (size_ == 0 || bits == 0) {
      return;
    }
    const std::size_t words = bits / 32;
    const auto b = static_cast<unsigned>(bits % 32);
    const std::size_t new_size = size_ + words + 1;
    assert(new_size <= kLimbs);
    limbs_[new_size - 1] = 0;
    for (std::size_t i = size_; i-- > 0;) {
      const uint64_t v = static_cast<uint64_t>(limbs_[i]) << b;
      limbs_[i + words + 1] |= static_cast<uint32_t>(v >> 32);
      limbs_[i + words] = static_cast<uint32_t>(v);
    }
    for (std::size_t i = 0; i < words; ++i) {
      limbs_[i] = 0;
    }
    size_ = new_size;
    trim();
  }

  [[nodiscard]] int compare(const BigNum &o) const {
    if (size_ != o.size_) {
      return size_ < o.size_ ? -1 : 1;
    }
    for (std::size_t i = size_; i-- > 0;) {
      if (limbs_[i] != o.limbs_[i]) {
        return limbs_[i] < o.limbs_[i] ? -1 : 1;
      }
    }
    return 0;
  }

  // *this -= o, where o <= *this.
  void subtract(const BigNum &o) {
    uint64_t borrow = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      const uint64_t sub = (i < o.size_ ? o.limbs_[i] : 0) + borrow;
      const uint64_t cur = limbs_[i];
      limbs_[i] = static_cast<uint32_t>(cur - sub);
      borrow = cur < sub ? 1 : 0;
    }
    trim();
  }

  [[nodiscard]] int top_limb_leading_zeros() const {
    assert(size_ > 0);
    return std::countl_zero(limbs_[size_ - 1]);
  }

  // Divides by v, whose top limb has its top bit set, and leaves the
  // remainder here; the quotient, least significant limb first, must fit
  // three limbs. Knuth's algorithm D on 32-bit limbs: each quotient limb is
  // estimated from the top two limbs of the remainder and the top two of v,
  // which makes it never too small and at most one too large; a limb too
  // large is mended by adding v back.
  [[nodiscard]] std::array<uint32_t, 3> divide_normalized(const BigNum &v) {
    constexpr uint64_t kBase = uint64_t{1} << 32;
    const std::size_t n = v.size_;
    assert(n > 0 && (v.limbs_[n - 1] >> 31) == 1);
    std::array<uint32_t, 3> quotient{};
    if (size_ < n) {
      return quotient;
    }
    // One quotient limb more than the three may be computed, and it is 0.
    assert(size_ < kLimbs && size_ - n <= quotient.size());
    limbs_[size_] = 0; // the top of the first partial remainder
    for (std::size_t j = size_ - n + 1; j-- > 0;) {
      const uint64_t top = (static_cast<uint64_t>(limbs_[j + n]) << 32) | limbs_[j + n - 1];
      uint64_t qhat = top / v.limbs_[n - 1];
      uint64_t rhat = top % v.limbs_[n - 1];
      while (n >= 2 &&
             (qhat >= kBase || qhat * v.limbs_[n - 2] > ((rhat << 32) | limbs_[j + n - 2]))) {
        --qhat;
        rhat += v.limbs_[n - 1];
        if (rhat >= kBase) {
          break;
        }
      }
      // limbs j .. j + n minus qhat * v.
      uint64_t carry = 0;
      uint64_t borrow = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const uint64_t product = qhat * v.limbs_[i] + carry;
        carry = product >> 32;
        const uint64_t sub = (product & 0xFFFFFFFF) + borrow;
        const uint64_t cur = limbs_[i + j];
        limbs_[i + j] = static_cast<uint32_t>(cur - sub);
        borrow = cur < sub ? 1 : 0;
      }
      const uint64_t sub = carry + borrow;
      const uint64_t cur = limbs_[j + n];
      limbs_[j + n] = static_cast<uint32_t>(cur - sub);
      // Below zero (the estimate was too large): add v back until the sum
      // carries out of the top limb, which is once at most after the
      // estimate's correction above, but right whatever the estimate.
      for (bool negative = cur < sub; negative;) {
        --qhat;
        uint64_t add_carry = 0;
        for (std::size_t i = 0; i < n; ++i) {
          const uint64_t sum = static_cast<uint64_t>(limbs_[i + j]) + v.limbs_[i] + add_carry;
          limbs_[i + j] = static_cast<uint32_t>(sum);
          add_carry = sum >> 32;
        }
        const uint64_t top_sum = static_cast<uint64_t>(limbs_[j + n]) + add_carry;
        limbs_[j + n] = static_cast<uint32_t>(top_sum);
        negative = (top_sum >> 32) == 0;
      }
      if (j < quotient.size()) {
        quotient[j] = static_cast<uint32_t>(qhat);
      } else {
        assert(qhat == 0);
      }
    }
    size_ = n;
    trim();
    return quotient;
  }

  // The 64 bits from bit_length() - 1 down, then the next 64 with every
  // lower bit folded into the last one.
  [[nodiscard]] U128 top_bits() const {
    const auto low = static_cast<std::int64_t>(bit_length()) - 128;
    U128 r{bits_from(low + 64), bits_from(low)};
    if (low > 0) {
      const auto word = static_cast<std::size_t>(low / 32);
      bool sticky = (limbs_[word] & ((uint32_t{1} << (low % 32)) - 1)) != 0;
      for (std::size_t i = 0; i < word && !sticky; ++i) {
        sticky = limbs_[i] != 0;
      }
      if (sticky) {
        r.lo |= 1;
      }
    }
    return r;
  }

private:
  [[nodiscard]] uint64_t limb_at(std::int64_t i) const {
    return i >= 0 && static_cast<std::size_t>(i) < size_ ? limbs_[static_cast<std::size_t>(i)] : 0;
  }

  // Bits pos to pos + 63 (pos may be negative: those bits read as zero).
  [[nodiscard]] uint64_t bits_from(std::int64_t pos) const {
    const std::int64_t word = pos >= 0 ? pos / 32 : -((31 - pos) / 32);
    const std::int64_t off = pos - word * 32;
    uint64_t r = 0;
    for (std::int64_t k = 0; k < 3; ++k) {
      const uint64_t v = limb_at(word + k);
      const std::int64_t sh = 32 * k - off;
      if (sh < 0) {
        r |= v >> static_cast<unsigned>(-sh);
      } else if (sh < 64) {
        r |= v << static_cast<unsigned>(sh);
      }
    }
    return r;
  }

  void trim() {
    while (size_ > 0 && limbs_[size_ - 1] == 0) {
      --size_;
    }
  }

  uint32_t limbs_[kLimbs];
  std::size_t size_;
};

constexpr uint32_t kPow5Step = 1220703125; // 5^13, the largest power of 5 below 2^32
constexpr int kPow5StepExponent = 13;

void mul_pow5(BigNum &x, std::int64_t p) {
  for (; p >= kPow5StepExponent; p -= kPow5StepExponent) {
    x.mul_add(kPow5Step, 0);
  }
  uint32_t rest = 1;
  for (; p > 0; --p) {
    rest *= 5;
  }
  x.mul_add(rest, 0);
}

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

} // namespace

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
    return infinity(false);
  }
  if (magnitude < kZeroMagnitude) {
    return {};
  }
  const auto n = static_cast<std::size_t>(last_nonzero - first + 1);
  const std::int64_t q = magnitude - static_cast<std::int64_t>(n);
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
  overflow = (r.sign_exponent_ & kExponentMask) == kMaxBiased;
  return r;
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
