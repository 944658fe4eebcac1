// SPDX-License-Identifier: MIT
#pragma once

// Short decimals, "DIGITS" "e" EXPONENT, for the tests that hold the
// portable type's reading by one multiply or divide to the x87 unit and to
// MPFR: the edges of that way (a mantissa at 2^64, exponents at +-27 and
// just past, ties) and random ones on both sides of those edges.

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace quadsolve::test {

// Each row is read as it stands; the comment says which edge it is on.
inline constexpr const char *kShortDecimalEdges[] = {
    "18446744073709551615e0",   // 2^64 - 1: the largest mantissa of one operation
    "18446744073709551616e0",   // 2^64: the exact path
    "18446744073709551617e0",   // 2^64 + 1: the exact path, halfway between two values
    "18446744073709551615e27",  // the largest mantissa times 10^27
    "18446744073709551615e-27", // and over 10^27
    "18446744073709551615e28",  // past the exponent: the exact path
    "18446744073709551615e-28",
    "18446744073709551616e27",  // past both
    "99999999999999999999e-5",  // 20 digits above 2^64
    "9999999999999999999e-19",  // 19 nines
    "10000000000000000000e-19", // trailing zeros make it 1
    "1e27",
    "1e-27", // 1 / 10^27
    "1e28",
    "1e-28",
    "3e27", // 3 * 5^27 has 65 bits and is odd: a tie, to even
    "7e27",
    "3689348814741910325e1", // 5 * 3689348814741910325 is odd and 65 bits long: a tie
    "3689348814741910327e1", // the next odd one: the tie goes the other way
    "3689348814741910323e1", // 5 times it is 2^64 - 1: exact
    "9223372036854775807e0", // 2^63 - 1
    "9223372036854775809e1", // (2^63 + 1) * 10: three bits to round away
    "123456789012345678e-27",
    "12345678901234567890e10",
    "18446744073709551615000e-30", // trailing zeros bring it back within 10^-27
    "00000000000000000000000001e-27",
    "1000000000000000000000000000000e-58",
    "5e-1",
    "25e-2",
    "0e27",
    "0e-28",
    "000e0",
};

// A mantissa of 1 to 20 digits (the longest ones above 2^64 as often as
// not) with an exponent from -30 to 30.
inline std::string random_short_decimal(std::mt19937_64 &rng) {
  const auto digits = static_cast<std::size_t>(1 + rng() % 20);
  std::string text;
  for (std::size_t i = 0; i < digits; ++i) {
    text += static_cast<char>('0' + rng() % 10);
  }
  if (rng() % 4 == 0) {
    text.append(static_cast<std::size_t>(rng() % 6), '0');
  }
  text += 'e';
  text += std::to_string(static_cast<int>(rng() % 61) - 30);
  return text;
}

// check (text -> AssertionResult) on every edge, then on count random
// short decimals drawn from seed; the first failure, or success.
template <class Check>
::testing::AssertionResult on_short_decimals(std::uint64_t seed, int count, Check check) {
  for (const char *text : kShortDecimalEdges) {
    if (::testing::AssertionResult r = check(text); !r) {
      return r;
    }
  }
  std::mt19937_64 rng(seed);
  for (int i = 0; i < count; ++i) {
    if (::testing::AssertionResult r = check(random_short_decimal(rng)); !r) {
      return r;
    }
  }
  return ::testing::AssertionSuccess();
}

} // namespace quadsolve::test
