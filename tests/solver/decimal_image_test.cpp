// SPDX-License-Identifier: MIT
// The renderer's 18-digit image, held to the standard library's conversion
// (which rounds the exact binary value correctly, ties to even) and, where
// the exact decimal is short enough, to the rounding worked out in 64-bit
// integers.
#include "decimal_image.h"
#include "neighbours.h"

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace quadsolve::test {
namespace {

constexpr std::uint64_t kTen17 = 100'000'000'000'000'000;

std::string text(const DecimalImage &img) {
  return std::string(img.digits.data(), img.digits.size()) + " E" + std::to_string(img.exponent);
}

std::string image(double v) { return text(decimal_image(v)); }

// std::to_chars in the scientific layout with 17 decimals:
// "d.ddddddddddddddddde+XX", E one above its exponent.
std::string library_image(double v) {
  std::array<char, 32> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v,
                                 std::chars_format::scientific, kImageDigits - 1);
  std::string digits(1, buf[0]);
  digits.append(&buf[2], kImageDigits - 1);
  const char *exp = &buf[2 + kImageDigits - 1 + 1];
  int x = 0;
  std::from_chars(*exp == '+' ? exp + 1 : exp, res.ptr, x);
  return digits + " E" + std::to_string(x + 1);
}

// The image of n * 10^p for n >= 10^17, rounded half to even in integers.
std::string integer_image(std::uint64_t n, int p) {
  std::uint64_t divisor = 1;
  int e = kImageDigits + p;
  while (n / divisor >= 10 * kTen17) {
    divisor *= 10;
    ++e;
  }
  std::uint64_t q = n / divisor;
  const std::uint64_t r = n % divisor;
  if (2 * r > divisor || (2 * r == divisor && q % 2 == 1)) {
    ++q;
  }
  if (q == 10 * kTen17) {
    q = kTen17;
    ++e;
  }
  return std::to_string(q) + " E" + std::to_string(e);
}

struct Known {
  double v;
  const char *image;
};

TEST(DecimalImage, GivesTheKnownImages) {
  const Known rows[] = {
      {9.5, "950000000000000000 E1"},          // short and exact
      {0x1p60, "115292150460684698 E19"},      // 1152921504606846976
      {3 * 0x1p-26, "447034835815429688 E-7"}, // exactly ...6875: a tie, to the even 8
      {0x1p-27, "745058059692382812 E-8"},     // exactly ...8125: a tie, to the even 2
      {DBL_MAX, "179769313486231571 E309"},    // 1.79769313486231570814...e308
      {0x0.fffffffffffffp-1022, "222507385850720089 E-307"},
      {0x1.317e5ef3ab327p+508, "100000000000000000 E154"}, // a carry
  };
  for (const Known &row : rows) {
    EXPECT_EQ(image(row.v), row.image) << std::hexfloat << row.v;
    EXPECT_EQ(library_image(row.v), row.image) << std::hexfloat << row.v;
  }
}

// Every power of two (so every binary exponent, subnormals included), every
// power of ten the doubles reach (where the decade and a carry are
// decided), and the integers around 10^17 to 10^19, where the image
// changes from all of the value's digits to a rounding of them; each with
// its neighbours.
TEST(DecimalImage, MatchesTheLibraryOnEdgeValues) {
  std::vector<double> values = {5e-324, 0x0.fffffffffffffp-1022, DBL_MIN, DBL_MAX};
  const auto around = [&](double x) { add_with_neighbours(values, x, 2); };
  for (int x = -1074; x <= 1023; ++x) {
    around(std::ldexp(1.0, x));
  }
  for (int p = -323; p <= 308; ++p) {
    around(std::strtod(("1e" + std::to_string(p)).c_str(), nullptr));
  }
  for (const double x : {1e17, 2e17, 5e17, 1e18, 2e18, 5e18, 9e18, 1e19, 0x1p53, 0x1p63, 0x1p64}) {
    around(x);
  }
  for (const double v : values) {
    if (v > 0 && v <= DBL_MAX) {
      ASSERT_EQ(image(v), library_image(v)) << std::hexfloat << v;
    }
  }
}

TEST(DecimalImage, MatchesTheLibraryOnRandomBitPatterns) {
  std::mt19937_64 rng(22);
  for (int i = 0; i < 300000; ++i) {
    const auto v = std::bit_cast<double>(rng() >> 1); // positive
    if (v > 0 && v <= DBL_MAX) {
      ASSERT_EQ(image(v), library_image(v)) << std::hexfloat << v;
    }
  }
}

// A tie at the 18th digit needs an exact decimal of 19 significant digits
// ending in 5: m * 2^-j with m odd and m * 5^j from 10^18 to 10^19, so
// 1 <= j <= 27. Integers cannot tie: those of 19 or more digits are
// even multiples of a power of two.
TEST(DecimalImage, RoundsExactTiesToEven) {
  std::mt19937_64 rng(5);
  std::uint64_t pow5 = 1;
  for (int j = 1; j <= 27; ++j) {
    pow5 *= 5;
    const std::uint64_t lo = (10 * kTen17 + pow5 - 1) / pow5;
    const std::uint64_t top = std::min((100 * kTen17 - 1) / pow5, (std::uint64_t{1} << 53) - 1);
    if (lo > top) {
      continue;
    }
    std::vector<std::uint64_t> ms = {lo | 1, (top - 1) | 1};
    for (int i = 0; i < 300; ++i) {
      ms.push_back((lo + rng() % (top - lo + 1)) | 1);
    }
    for (const std::uint64_t m : ms) {
      if (m > top) {
        continue;
      }
      const double v = std::ldexp(static_cast<double>(m), -j); // exact: m < 2^53
      ASSERT_EQ((m * pow5) % 10, 5U);
      const std::string expected = integer_image(m * pow5, -j);
      ASSERT_EQ(image(v), expected) << m << " * 2^-" << j;
      ASSERT_EQ(library_image(v), expected) << m << " * 2^-" << j;
    }
  }
}

// Every double from 10^17 to 2^64 is an integer, whose image the integers
// give: drawn with a bit width from 57 to 64, so that each binade counts.
TEST(DecimalImage, RoundsLargeIntegers) {
  std::mt19937_64 rng(17);
  for (int i = 0; i < 100000; ++i) {
    const auto width = static_cast<unsigned>(57 + i % 8);
    const std::uint64_t n = (rng() >> (64 - width)) | (std::uint64_t{1} << (width - 1));
    const auto v = static_cast<double>(n);
    if (v < 1e17 || v >= 0x1p64) {
      continue;
    }
    const std::string expected = integer_image(static_cast<std::uint64_t>(v), 0);
    ASSERT_EQ(image(v), expected) << std::hexfloat << v;
    ASSERT_EQ(library_image(v), expected) << std::hexfloat << v;
  }
}

} // namespace
} // namespace quadsolve::test
