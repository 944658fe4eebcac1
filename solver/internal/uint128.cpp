// SPDX-License-Identifier: MIT
#include "uint128.h"

#if !(QUADSOLVE_SOFT_EXTENDED_INT128 && defined(__x86_64__))

#include <array>
#include <bit>
#include <cstddef>

namespace quadsolve::detail {

using std::uint64_t;

#if QUADSOLVE_SOFT_EXTENDED_INT128
inline namespace int128 {
#else
inline namespace halves {
#endif

namespace {

// The division is by multiplication with the divisor's reciprocal
// (Möller and Granlund, "Improved division by invariant integers", 2011):
// no instruction divides 128 bits by 64 on the targets that run this type
// (ARM, WebAssembly), and the compiler's own routine for it, or a loop of
// one quotient bit a step where there are no 128-bit integers, cost
// several times as much.

// floor((2^19 - 3 * 2^8) / d9) for the top nine bits d9 of a divisor: the
// reciprocal's first 11 bits.
constexpr std::array<std::uint16_t, 256> kReciprocalSeed = [] {
  std::array<std::uint16_t, 256> t{};
  for (std::size_t i = 0; i < t.size(); ++i) {
    t[i] = static_cast<std::uint16_t>(((1U << 19) - 3U * (1U << 8)) / (256U + i));
  }
  return t;
}();

// floor((2^128 - 1) / d) - 2^64 for 2^63 <= d < 2^64, from the seed by
// two Newton steps in 64-bit integers and a third in 128-bit, then one
// correction, each as the paper proves exact to its stated bound.
uint64_t reciprocal(uint64_t d) {
  const uint64_t d0 = d & 1;
  const uint64_t d9 = d >> 55;
  const uint64_t d40 = (d >> 24) + 1;
  const uint64_t d63 = (d >> 1) + d0; // ceil(d / 2)
  const uint64_t v0 = kReciprocalSeed[static_cast<std::size_t>(d9 - 256)];
  const uint64_t v1 = (v0 << 11) - ((v0 * v0 * d40) >> 40) - 1;
  const uint64_t v2 = (v1 << 13) + ((v1 * ((uint64_t{1} << 60) - v1 * d40)) >> 47);
  // 2^96 - v2 * d63 + floor(v2 / 2) * d0, which the paper shows fits 64
  // bits, so that it may be taken modulo 2^64.
  const uint64_t e = ((v2 >> 1) & (0 - d0)) - v2 * d63;
  const uint64_t v3 = (v2 << 31) + (mul_64x64(v2, e).hi >> 1);
  // v3 - floor((v3 + 2^64 + 1) * d / 2^64), modulo 2^64.
  const U128 p = mul_64x64(v3, d);
  const uint64_t low = p.lo + d;
  const uint64_t high = p.hi + (low < p.lo ? 1 : 0) + d;
  return v3 - high;
}

} // namespace

std::pair<uint64_t, uint64_t> div_128_by_64(uint64_t hi, uint64_t lo, uint64_t d) noexcept {
  // Normalized so that the top bit of d is set; hi < d keeps the shifted
  // dividend within 128 bits and hi below d.
  const auto s = static_cast<unsigned>(std::countl_zero(d));
  d <<= s;
  hi = (hi << s) | ((lo >> 1) >> (63 - s));
  lo <<= s;
  const uint64_t v = reciprocal(d);
  // The paper's division of two words by one: a quotient estimate from
  // v * hi + (hi:lo), at most one too large and, rarely, one too small.
  U128 q = mul_64x64(v, hi);
  q.lo += lo;
  q.hi += hi + (q.lo < lo ? 1 : 0);
  uint64_t quotient = q.hi + 1;
  uint64_t r = lo - quotient * d;
  if (r > q.lo) {
    --quotient;
    r += d;
  }
  if (r >= d) [[unlikely]] {
    ++quotient;
    r -= d;
  }
  return {quotient, r >> s};
}

} // namespace int128 or halves

} // namespace quadsolve::detail

#endif
