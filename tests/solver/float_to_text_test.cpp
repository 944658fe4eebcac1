// SPDX-License-Identifier: MIT
#include "extended_types.h"
#include "float_to_text.h"
#include "float_to_text_impl.h"
#include "neighbours.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

namespace quadsolve::test {
namespace {

struct Row {
  double v;
  const char *text;
};

TEST(FloatToText, RendersTheTable) {
  const Row rows[] = {
      {5, "5.00"},           {-1.5, "-1.50"},         {1.23456, "1.23"},      {0.012345, "0.01"},
      {123.456, "123.50"},   {100.25, "100.30"},      {1234.5678, "1235.00"}, {0.05, "0.05"},
      {0.004, "0.00"},       {-0.004, "0.00"},        {-0.0, "0.00"},         {0.0, "0.00"},
      {-0.005, "-0.01"},     {9999.4, "9999.00"},     {9999.5, "1E04"},       {10000, "1E04"},
      {12345.6, "1.235E04"}, {-12345.6, "-1.235E04"}, {150000, "1.5E05"},     {1e20, "1E20"},
      {-1e300, "-1E300"},    {DBL_MAX, "1.798E308"},
  };
  for (const Row &row : rows) {
    EXPECT_EQ(render(row.v), row.text) << row.v;
  }
}

TEST(FloatToText, RoundsTheStoredBinaryValueHalfUp) {
  const Row rows[] = {
      {2.675, "2.67"}, // 2.67499999999999982236431605997495353221893310546875
      {8.345, "8.35"}, // 8.3450000000000006394884621840901672840118408203125
      {0.125, "0.13"}, // exact: half rounds away from zero
      {-0.125, "-0.13"},
      {999.999, "1000.00"},
      {0.005, "0.01"}, // k = 0: the first digit
                       // decides
      {0.0049999, "0.00"},
      {0.00099, "0.00"}, // below 10^-3 nothing is kept
      {0.995, "0.99"},   // 0.99499999999999999555910790149937383830547332763671875
      {0.9951, "1.00"},
      {99.995, "100.00"},
      {9.9995, "10.00"},
      {5e-324, "0.00"},
      {-5e-324, "0.00"},
      {1e-300, "0.00"},
      {1.5, "1.50"},
      {10.0, "10.00"},
      {99999.5, "1E05"},
      {123456789, "1.235E08"},
      {1e100, "1E100"},
      {1.0005e5, "1.001E05"},
  };
  for (const Row &row : rows) {
    EXPECT_EQ(render(row.v), row.text) << row.v;
  }
}

TEST(FloatToText, DecidesOnTheFirstDroppedDigitOnly) {
  // The largest double below 0.005 is 0.00499999999999999924...: its first
  // digit, 4, is dropped at k = 0 and cuts.
  EXPECT_EQ(render(std::nextafter(0.005, 0.0)), "0.00");
  // 1.2345 is 1.23449999999999993...: three digits kept, then a 4.
  EXPECT_EQ(render(1.2345), "1.23");
  // 1234.45 is 1234.45000000000004547...: four digits kept, then a 4.
  EXPECT_EQ(render(1234.45), "1234.00");
}

TEST(FloatToText, UsesTheSeparatorInBothLayouts) {
  EXPECT_EQ(render(123.456, sep(",")), "123,50");
  EXPECT_EQ(render(12345.6, sep(",")), "1,235E04");
  EXPECT_EQ(render(0.0, sep(",")), "0,00");
  EXPECT_EQ(render(-2.5, sep("\u066B")), "-2\u066B50");
  EXPECT_EQ(render(1e5, sep(",")), "1E05");
}

TEST(FloatToText, NeverOverrunsItsBuffer) {
  // The longest texts: negative, scientific, four digits, a 4-byte separator.
  const DecimalSeparator wide = sep("\xF0\x9F\x98\x80");
  EXPECT_EQ(render(-DBL_MAX, wide), "-1\xF0\x9F\x98\x80"
                                    "798E308");
  EXPECT_LE(render(-DBL_MAX, wide).size(), kMaxRenderedLength);
  EXPECT_LE(render(-9999.0, wide).size(), kMaxRenderedLength);
  EXPECT_EQ(render(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(render(-std::numeric_limits<double>::infinity()), "-INF");
  EXPECT_EQ(render(std::numeric_limits<double>::quiet_NaN()), "NAN");
}

// render_to decides most values exactly in integers and leaves the rest to
// the 18-digit image; the two must give the same text for every double.
// The values that matter most are those within a few units in the last
// place of a rounding half or of a power of ten, where the short way has
// to step aside.
TEST(FloatToText, ShortWayAgreesWithTheImageEverywhere) {
  std::mt19937_64 rng(7);
  std::vector<double> values;
  const auto around = [&](double x) { add_with_neighbours(values, x, 3); };
  for (int p = -5; p <= 20; ++p) {
    around(std::pow(10.0, p));
  }
  // Halves of the last kept digit, at every magnitude: where the double
  // nearest a half lies just below it, within the image's rounding error,
  // the image rounds to the half itself and so up, while the binary value
  // alone would round down.
  for (int e = -2; e <= 19; ++e) {
    const int k = std::min(e + 2, 4); // digits kept
    const int s = k - e;              // of them, decimals
    const auto lo = k >= 1 ? static_cast<std::uint64_t>(std::pow(10.0, k - 1)) : 0U;
    const auto hi = static_cast<std::uint64_t>(std::pow(10.0, std::max(k, 0)));
    for (int i = 0; i < 3000; ++i) {
      const double kept = static_cast<double>(lo + rng() % (hi - lo)) + 0.5;
      const double half = s >= 0 ? kept / std::pow(10.0, s) : kept * std::pow(10.0, -s);
      around(half);
    }
  }
  for (int i = 0; i < 300000; ++i) {
    // Log-uniform magnitudes over the short way's range and beyond.
    const double m = std::pow(10.0, std::uniform_real_distribution<double>(-6.0, 22.0)(rng));
    values.push_back(rng() % 2 == 0 ? m : -m);
    // Everyday results: a few decimals.
    values.push_back(static_cast<double>(static_cast<std::int64_t>(rng() % 2000001) - 1000000) /
                     std::pow(10.0, static_cast<double>(rng() % 6)));
  }
  for (const DecimalSeparator s : {DecimalSeparator(), sep(",")}) {
    for (const double v : values) {
      std::array<char, kMaxRenderedLength> fast{};
      std::array<char, kMaxRenderedLength> slow{};
      const std::size_t nf = render_to(fast.data(), v, s);
      const std::size_t ns = render_by_image(slow.data(), v, s);
      ASSERT_EQ(std::string_view(fast.data(), nf), std::string_view(slow.data(), ns))
          << std::hexfloat << v;
    }
  }
}

} // namespace
} // namespace quadsolve::test
