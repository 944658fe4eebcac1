// SPDX-License-Identifier: MIT
#include "uint128.h"

namespace quadsolve::detail {

using std::uint64_t;

#if QUADSOLVE_SOFT_EXTENDED_INT128
inline namespace int128 {
#else
inline namespace halves {
#endif

#if QUADSOLVE_SOFT_EXTENDED_INT128
using Wide = __uint128_t;

U128 mul_64x64(uint64_t a, uint64_t b) noexcept {
  const Wide p = static_cast<Wide>(a) * b;
  return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
}

std::pair<uint64_t, uint64_t> div_128_by_64(uint64_t hi, uint64_t lo, uint64_t d) noexcept {
  const Wide n = (static_cast<Wide>(hi) << 64) | lo;
  return {static_cast<uint64_t>(n / d), static_cast<uint64_t>(n % d)};
}
#else
U128 mul_64x64(uint64_t a, uint64_t b) noexcept {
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
std::pair<uint64_t, uint64_t> div_128_by_64(uint64_t hi, uint64_t lo, uint64_t d) noexcept {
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

} // namespace int128 or halves

} // namespace quadsolve::detail
