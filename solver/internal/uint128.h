// SPDX-License-Identifier: MIT
#pragma once

// 128-bit unsigned arithmetic for the portable extended type: products by
// the compiler's 128-bit integer where it has one, elsewhere (32-bit
// targets, WebAssembly) from 32-bit halves; quotients from those products.
// QUADSOLVE_SOFT_EXTENDED_PORTABLE forces the second way, so that a build
// here tests the code the 32-bit targets run.
//   mul_64x64(2^63, 6)              -> {hi 3, lo 0}
//   div_128_by_64(1, 0, 3)          -> {quotient 0x5555555555555555, remainder 1}
//   less({0, ~0}, {1, 0})           -> true

#include <cstdint>
#include <utility>

// WebAssembly has the type but no instruction for its product: the
// compiler calls a routine that does what the halves below do, and the
// call costs as much again.
#if defined(__SIZEOF_INT128__) && !defined(__wasm__) && !defined(QUADSOLVE_SOFT_EXTENDED_PORTABLE)
#define QUADSOLVE_SOFT_EXTENDED_INT128 1
#else
#define QUADSOLVE_SOFT_EXTENDED_INT128 0
#endif

namespace quadsolve::detail {

struct U128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
};

inline bool less(U128 a, U128 b) noexcept { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }

// The two ways under names of their own, so that a program that links
// both builds of the type (the portable one's tests) runs each build's own.
#if QUADSOLVE_SOFT_EXTENDED_INT128
inline namespace int128 {
#else
inline namespace halves {
#endif

// The full product a * b. Inline: every multiply, square root and
// division of the type needs one or more, and a call would cost as much
// as the product.
#if QUADSOLVE_SOFT_EXTENDED_INT128
inline U128 mul_64x64(std::uint64_t a, std::uint64_t b) noexcept {
  const __uint128_t p = static_cast<__uint128_t>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}
#else
inline U128 mul_64x64(std::uint64_t a, std::uint64_t b) noexcept {
  const std::uint64_t a0 = a & 0xFFFFFFFFU;
  const std::uint64_t a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFFU;
  const std::uint64_t b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0;
  const std::uint64_t p01 = a0 * b1;
  const std::uint64_t p10 = a1 * b0;
  const std::uint64_t p11 = a1 * b1;
  // The middle column: at most 3 * (2^32 - 1), no overflow of 64 bits.
  const std::uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFU) + (p10 & 0xFFFFFFFFU);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & 0xFFFFFFFFU)};
}
#endif

// (hi:lo) / d and its remainder; hi < d.
#if QUADSOLVE_SOFT_EXTENDED_INT128 && defined(__x86_64__)
// One instruction here: faster than any sequence of products, and
// hi < d keeps the quotient within 64 bits, where the instruction cannot
// fault. The compiler's 128-bit division would call a general routine.
inline std::pair<std::uint64_t, std::uint64_t> div_128_by_64(std::uint64_t hi, std::uint64_t lo,
                                                             std::uint64_t d) noexcept {
  std::uint64_t quotient = 0;
  std::uint64_t remainder = 0;
  __asm__("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(lo), "d"(hi), "rm"(d));
  return {quotient, remainder};
}
#else
// Elsewhere no instruction divides 128 bits by 64: products only, by the
// divisor's reciprocal, the same code whichever way mul_64x64 is built.
std::pair<std::uint64_t, std::uint64_t> div_128_by_64(std::uint64_t hi, std::uint64_t lo,
                                                      std::uint64_t d) noexcept;
#endif

} // namespace int128 or halves

} // namespace quadsolve::detail
