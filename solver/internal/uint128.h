// SPDX-License-Identifier: MIT
#pragma once

// 128-bit unsigned arithmetic for the portable extended type: the
// compiler's 128-bit integer where it has one; elsewhere (32-bit targets)
// products and quotients built from 32-bit halves.
// QUADSOLVE_SOFT_EXTENDED_PORTABLE forces the second way, so that a build
// here tests the code the 32-bit targets run.
//   mul_64x64(2^63, 6)              -> {hi 3, lo 0}
//   div_128_by_64(1, 0, 3)          -> {quotient 0x5555555555555555, remainder 1}
//   less({0, ~0}, {1, 0})           -> true

#include <cstdint>
#include <utility>

#if defined(__SIZEOF_INT128__) && !defined(QUADSOLVE_SOFT_EXTENDED_PORTABLE)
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

// The full product a * b.
U128 mul_64x64(std::uint64_t a, std::uint64_t b) noexcept;

// (hi:lo) / d and its remainder; hi < d.
std::pair<std::uint64_t, std::uint64_t> div_128_by_64(std::uint64_t hi, std::uint64_t lo,
                                                      std::uint64_t d) noexcept;

} // namespace int128 or halves

} // namespace quadsolve::detail
