// SPDX-License-Identifier: MIT
#pragma once

// The big natural numbers of the portable type's decimal reading: exact
// products by powers of five, shifts, and a division whose quotient is the
// 96 bits that a rounding needs.
//   BigNum x(7); x.mul_add(10, 3)            -> 73
//   BigNum y(1); mul_pow5(y, 27)             -> 5^27, bit_length() 63
//   BigNum z(1); z.shift_left(100)           -> 2^100, bit_length() 101

#include "uint128.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace quadsolve::detail {

using std::uint32_t;
using std::uint64_t;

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
  void mul_add(uint32_t m, uint32_t a);

  [[nodiscard]] std::size_t bit_length() const {
    if (size_ == 0) {
      return 0;
    }
    return size_ * 32 - static_cast<std::size_t>(std::countl_zero(limbs_[size_ - 1]));
  }

  void shift_left(std::size_t bits);

  [[nodiscard]] int compare(const BigNum &o) const;

  // *this -= o, where o <= *this.
  void subtract(const BigNum &o);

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
  [[nodiscard]] std::array<uint32_t, 3> divide_normalized(const BigNum &v);

  // The 64 bits from bit_length() - 1 down, then the next 64 with every
  // lower bit folded into the last one.
  [[nodiscard]] U128 top_bits() const;

private:
  [[nodiscard]] uint64_t limb_at(std::int64_t i) const {
    return i >= 0 && static_cast<std::size_t>(i) < size_ ? limbs_[static_cast<std::size_t>(i)] : 0;
  }

  // Bits pos to pos + 63 (pos may be negative: those bits read as zero).
  [[nodiscard]] uint64_t bits_from(std::int64_t pos) const;

  void trim() {
    while (size_ > 0 && limbs_[size_ - 1] == 0) {
      --size_;
    }
  }

  uint32_t limbs_[kLimbs];
  std::size_t size_;
};

// x *= 5^p, p >= 0.
void mul_pow5(BigNum &x, std::int64_t p);

} // namespace quadsolve::detail
