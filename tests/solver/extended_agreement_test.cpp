// SPDX-License-Identifier: MIT
// The hardware extended type, the portable type and the MPFR emulation
// must give the same bits for every solve: random coefficients of every
// magnitude, compared on the stored values, not just on their rendering.
#include "extended.h"
#include "extended_bits.h"
#include "short_decimals.h"
#include "soft_extended.h"
#include "solve_impl.h"
#include "text_to_float_impl.h"
#ifdef QUADSOLVE_HAVE_MPFR
#include "mpfr_extended.h"
#endif

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>

#if QUADSOLVE_HAVE_NATIVE_EXTENDED

namespace quadsolve::test {
namespace {

constexpr int kSolves = 300000;

std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d); }

double random_double(std::mt19937_64 &rng) {
  switch (rng() % 4) {
  case 0: { // any finite bit pattern
    double d = NAN;
    do {
      d = std::bit_cast<double>(rng());
    } while (!std::isfinite(d));
    return d;
  }
  case 1: // everyday magnitudes
    return std::ldexp(static_cast<double>(rng() % 2000000) - 1e6, -static_cast<int>(rng() % 20));
  case 2: // tiny: subnormal products and huge roots
    return std::ldexp(static_cast<double>(rng() % 1000) + 1, -1074 + static_cast<int>(rng() % 60));
  default: // large: D near the top of the range
    return std::ldexp(static_cast<double>(rng() % 1000) + 1, 1010 - static_cast<int>(rng() % 60));
  }
}

std::int32_t random_int(std::mt19937_64 &rng) {
  switch (rng() % 3) {
  case 0:
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(rng()));
  case 1:
    return static_cast<std::int32_t>(rng() % 2001) - 1000;
  default:
    return (rng() % 2 == 0) ? 2147483647 : -2147483647 - 1;
  }
}

template <class Other> void solves_agree_with_native(std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  int compared = 0;
  for (int i = 0; i < kSolves; ++i) {
    const double a = random_double(rng);
    const std::int32_t b = random_int(rng);
    const std::int32_t c = random_int(rng);
    Solution native;
    Solution other;
    const Fault fn = compute_solution<NativeExtended>(a, b, c, native);
    const Fault fo = compute_solution<Other>(a, b, c, other);
    ASSERT_EQ(fn, fo) << std::hexfloat << a << " " << b << " " << c;
    if (fn != Fault::None) {
      continue;
    }
    ASSERT_EQ(bits(native.d), bits(other.d)) << std::hexfloat << a << " " << b << " " << c;
    ASSERT_EQ(native.roots, other.roots);
    ASSERT_EQ(bits(native.x1), bits(other.x1)) << std::hexfloat << a << " " << b << " " << c;
    ASSERT_EQ(bits(native.x2), bits(other.x2)) << std::hexfloat << a << " " << b << " " << c;
    ++compared;
  }
  EXPECT_GT(compared, kSolves / 2);
}

template <class Other> void readings_agree_with_native(std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  for (int i = 0; i < 50000; ++i) {
    std::string text;
    const auto digits = static_cast<std::size_t>(1 + rng() % (i % 100 == 0 ? 6000 : 25));
    for (std::size_t k = 0; k < digits; ++k) {
      text += static_cast<char>('0' + rng() % 10);
    }
    text.insert(static_cast<std::size_t>(rng() % (text.size() + 1)), 1, '.');
    text += 'E';
    text += std::to_string(static_cast<int>(rng() % 9999) - 4999);
    const FloatReading n = read_float<NativeExtended>(text, {});
    const FloatReading o = read_float<Other>(text, {});
    ASSERT_EQ(n.status, o.status) << text;
    ASSERT_EQ(bits(n.value), bits(o.value)) << text;
  }
}

#ifdef QUADSOLVE_HAVE_MPFR
TEST(ExtendedAgreement, NativeAndMpfrSolvesGiveTheSameBits) {
  solves_agree_with_native<MpfrExtended>(20261216);
}

TEST(ExtendedAgreement, NativeAndMpfrReadingsGiveTheSameBits) {
  readings_agree_with_native<MpfrExtended>(4932);
}

// The portable type's reading of short decimals (one multiply or divide
// where the mantissa is below 2^64 and the exponent within 27) held to
// MPFR's and the unit's, on all 80 bits: the portable value is carried
// into MPFR exactly (a 64-bit integer times a power of two well inside
// the double range, as every short decimal's is) and must equal it there.
::testing::AssertionResult short_reading_agrees(const std::string &text) {
  bool overflow = false;
  const SoftExtended soft = SoftExtended::from_decimal(text.c_str(), overflow);
  const SoftExtended native = from_native(NativeExtended::from_decimal(text.c_str(), overflow));
  if (soft.sign_exponent() != native.sign_exponent() ||
      soft.significand() != native.significand()) {
    return ::testing::AssertionFailure() << text << ": the portable type and the x87 unit differ";
  }
  const MpfrExtended mpfr = MpfrExtended::from_decimal(text.c_str(), overflow);
  const int e = (soft.sign_exponent() & SoftExtended::kExponentMask) - SoftExtended::kBias;
  const MpfrExtended carried = soft.is_zero()
                                   ? MpfrExtended::from_u64(0)
                                   : MpfrExtended::from_u64(soft.significand()) *
                                         MpfrExtended::from_double(std::ldexp(1.0, e - 63));
  if (!(mpfr - carried).is_zero()) {
    return ::testing::AssertionFailure() << text << ": the portable type and MPFR differ";
  }
  return ::testing::AssertionSuccess();
}

TEST(ExtendedAgreement, ShortDecimalReadingsOfThePortableTypeAsMpfrAndTheUnitRoundThem) {
  EXPECT_TRUE(on_short_decimals(64, 100000, short_reading_agrees));
}
#endif

TEST(ExtendedAgreement, NativeAndPortableSolvesGiveTheSameBits) {
  solves_agree_with_native<SoftExtended>(20261217);
}

TEST(ExtendedAgreement, NativeAndPortableReadingsGiveTheSameBits) {
  readings_agree_with_native<SoftExtended>(4933);
}

} // namespace
} // namespace quadsolve::test

#endif
