// SPDX-License-Identifier: MIT
// The portable extended type on results known without the hardware: signed
// zeros, exact conversions, and decimal readings whose rounding hangs on a
// digit far beyond what a short reading would look at.
#include "soft_extended.h"
#include "uint128.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace quadsolve::test {
namespace {

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

SoftExtended f(std::uint16_t se, std::uint64_t sig) { return SoftExtended::from_fields(se, sig); }

void expect_fields(SoftExtended x, std::uint16_t se, std::uint64_t sig, const std::string &what) {
  EXPECT_EQ(x.sign_exponent(), se) << what;
  EXPECT_EQ(x.significand(), sig) << what;
}

TEST(SoftExtended, SignedZerosAsTheUnitGivesThem) {
  const SoftExtended pz = SoftExtended::from_u64(0);
  const SoftExtended nz = -pz;
  const SoftExtended one = SoftExtended::from_u64(1);
  const SoftExtended tiny = f(0, 1);
  struct Row {
    const char *what = "";
    SoftExtended value;
    bool negative = false;
  };
  const Row rows[] = {
      {"+0 + +0", pz + pz, false},
      {"-0 + -0", nz + nz, true},
      {"-0 + +0", nz + pz, false},
      {"+0 - -0", pz - nz, false},
      {"-0 - +0", nz - pz, true},
      {"1 - 1", one - one, false},
      {"-1 + 1", -one + one, false},
      {"-0 * 5", nz * one, true},
      {"-0 / 1", nz / one, true},
      {"sqrt(-0)", sqrt(nz), true},
      {"-tiny * tiny", -tiny * tiny, true}, // underflows to a signed zero
      {"tiny / -2^64", tiny / -SoftExtended::from_double(0x1p64), true},
  };
  for (const Row &r : rows) {
    EXPECT_TRUE(r.value.is_zero()) << r.what;
    EXPECT_EQ(r.value.sign_exponent(), r.negative ? SoftExtended::kSignBit : 0) << r.what;
    EXPECT_EQ(std::signbit(r.value.to_double()), r.negative) << r.what;
  }
}

TEST(SoftExtended, ExactConversions) {
  expect_fields(SoftExtended::from_u64(1), 0x3FFF, kTop, "1");
  expect_fields(SoftExtended::from_u64(~std::uint64_t{0}), 0x3FFF + 63, ~std::uint64_t{0}, "max");
  expect_fields(SoftExtended::pow10(27), 0x3FFF + 89, 0xCECB8F27F4200F3AULL, "1e27");
  expect_fields(SoftExtended::from_double(0x1p-1074), 0x3FFF - 1074, kTop, "min subnormal");
  expect_fields(SoftExtended::from_double(-0x1.8p-1073), 0xBFFF - 1073, kTop | (kTop >> 1),
                "3 * 2^-1074");
  EXPECT_EQ(SoftExtended::from_double(0x1.fffffffffffffp1023).to_double(), 0x1.fffffffffffffp1023);
  EXPECT_EQ(SoftExtended::from_double(-0x0.0000000000003p-1022).to_double(),
            -0x0.0000000000003p-1022);
}

TEST(SoftExtended, StoresToDoubleWithOneRounding) {
  struct Row {
    SoftExtended x;
    double d = 0;
  };
  const Row rows[] = {
      // 1 + 2^-53 + 2^-64 is above a double's halfway point: up, although
      // a rounding to 64 bits first would have made it a tie.
      {f(0x3FFF, 0x8000000000000401ULL), 0x1.0000000000001p0},
      {f(0x3FFF, 0x8000000000000400ULL), 1.0},                 // a tie: to even
      {f(0x3FFF, 0x8000000000000C00ULL), 0x1.0000000000002p0}, // a tie: to even
      {f(0x3FFF - 1075, kTop), 0.0},                           // half the smallest: to even
      {f(0x3FFF - 1075, kTop + 1), 0x1p-1074},
      {f(0x3FFF - 1074, kTop | (kTop >> 1)), 0x1p-1073}, // 1.5 units: to even
      {f(0x3FFF - 1023, ~std::uint64_t{0}), 0x1p-1022},  // up into the normals
      {f(0x3FFF + 1023, ~std::uint64_t{0} << 10), INFINITY},
      {f(0x3FFF + 1023, (~std::uint64_t{0} << 10) - 1), 0x1.fffffffffffffp1023},
      {f(0, 1), 0.0},
      {f(0x7FFE, ~std::uint64_t{0}), INFINITY},
  };
  for (const Row &r : rows) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r.x.to_double()), std::bit_cast<std::uint64_t>(r.d))
        << std::hexfloat << r.d;
  }
}

// The division of two words by one, checked by its defining property
// (quotient * d + remainder is the dividend, the remainder below d), on
// divisors of every width: the reciprocal it divides by is built from a
// table and three refinements, each with its own edge cases.
TEST(SoftExtended, DividesTwoWordsByOneExactly) {
  std::mt19937_64 rng(128);
  for (int i = 0; i < 2'000'000; ++i) {
    std::uint64_t d = rng() >> (rng() % 64);
    switch (i % 8) {
    case 0:
      d |= kTop;
      break;
    case 1:
      d = i % 3 == 0 ? ~std::uint64_t{0} : std::uint64_t{1} << (rng() % 64);
      break;
    case 2:
      d = (kTop >> (rng() % 64)) + 1;
      break;
    default:
      break;
    }
    d = d == 0 ? 1 : d;
    const std::uint64_t hi = i % 5 == 0 ? d - 1 : rng() % d;
    const std::uint64_t lo = i % 7 == 0 ? ~std::uint64_t{0} : rng();
    const auto [q, r] = detail::div_128_by_64(hi, lo, d);
    const detail::U128 p = detail::mul_64x64(q, d);
    const std::uint64_t sum_lo = p.lo + r;
    const std::uint64_t sum_hi = p.hi + (sum_lo < r ? 1 : 0);
    ASSERT_TRUE(r < d && sum_hi == hi && sum_lo == lo)
        << std::hex << hi << ':' << lo << " / " << d << " gave " << q << ", " << r;
  }
}

// The decimal digits of 5^k.
std::string pow5_digits(int k) {
  std::vector<std::uint32_t> limbs{1}; // base 10^9, least significant first
  for (int i = 0; i < k; ++i) {
    std::uint64_t carry = 0;
    for (std::uint32_t &l : limbs) {
      const std::uint64_t t = std::uint64_t{l} * 5 + carry;
      l = static_cast<std::uint32_t>(t % 1000000000);
      carry = t / 1000000000;
    }
    if (carry != 0) {
      limbs.push_back(static_cast<std::uint32_t>(carry));
    }
  }
  std::string s = std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(limbs[i]);
    s += std::string(9 - part.size(), '0') + part;
  }
  return s;
}

SoftExtended read(const std::string &text, bool *overflow_out = nullptr) {
  bool overflow = true;
  const SoftExtended x = SoftExtended::from_decimal(text.c_str(), overflow);
  if (overflow_out != nullptr) {
    *overflow_out = overflow;
  }
  return x;
}

// A rounding boundary written out exactly (a tie, which goes to even), and
// the same with a nonzero digit appended far out (which goes up): the
// reading must look at that digit however far away it is.
TEST(SoftExtended, ReadsExactTiesAndTheDigitThatBreaksThem) {
  // 1 + 2^-64: halfway between 1 and 1 + 2^-63.
  const std::string half_ulp = pow5_digits(64);
  std::string one_and_half(65 - half_ulp.size(), '0');
  one_and_half.front() = '1';
  one_and_half += half_ulp;
  expect_fields(read(one_and_half + "e-64"), 0x3FFF, kTop, "1 + 2^-64");
  const std::string padded = one_and_half + std::string(20000 - one_and_half.size() - 1, '0');
  expect_fields(read(padded + "1e-19999"), 0x3FFF, kTop + 1, "20,000 digits, last 1");
  expect_fields(read(padded + "0e-19999"), 0x3FFF, kTop, "20,000 digits, last 0");

  // 2^-16446: half the smallest subnormal, 11,496 digits. A tie: to zero.
  const std::string half_min = pow5_digits(16446);
  SoftExtended x = read(half_min + "e-16446");
  EXPECT_TRUE(x.is_zero());
  EXPECT_EQ(x.sign_exponent(), 0);
  expect_fields(read(half_min + std::string(9000, '0') + "1e-25447"), 0, 1, "just above half");
  // 3 * 2^-16446 lies halfway between one and two units: to two.
  const std::string three_halves = pow5_digits(16446);
  std::string triple;
  int carry = 0;
  for (std::size_t i = three_halves.size(); i-- > 0;) {
    const int v = (three_halves[i] - '0') * 3 + carry;
    triple.insert(triple.begin(), static_cast<char>('0' + v % 10));
    carry = v / 10;
  }
  if (carry != 0) {
    triple.insert(triple.begin(), static_cast<char>('0' + carry));
  }
  expect_fields(read(triple + "e-16446"), 0, 2, "1.5 units");
  std::string padded_triple = "0000";
  padded_triple += triple;
  padded_triple += "0000e-16450";
  expect_fields(read(padded_triple), 0, 2, "1.5 units, zeros around");
}

TEST(SoftExtended, ReadsOverflowAndUnderflowByTheValue) {
  bool overflow = false;
  // The largest finite value is 1.18973149535723176502e4932; halfway to
  // the next power of two lies 1.18973149535723176505e4932.
  expect_fields(read("118973149535723176502e4912", &overflow), 0x7FFE, ~std::uint64_t{0}, "max");
  EXPECT_FALSE(overflow);
  expect_fields(read("118973149535723176506e4912", &overflow), 0x7FFF, kTop, "past max");
  EXPECT_TRUE(overflow);
  expect_fields(read("1e99999999999999999999999", &overflow), 0x7FFF, kTop, "far past");
  EXPECT_TRUE(overflow);
  // An exponent past any limit, balanced by leading digits it does not see
  // as significant.
  EXPECT_TRUE(read("1e-99999999999999999999999", &overflow).is_zero());
  EXPECT_FALSE(overflow);
  EXPECT_TRUE(read("0000000e5000", &overflow).is_zero());
  EXPECT_FALSE(overflow);
  // Many digits whose value is small: no overflow however long.
  expect_fields(read(std::string(30000, '9') + "e-30000", &overflow), 0x3FFF, kTop, "0.999...");
  EXPECT_FALSE(overflow);
}

} // namespace
} // namespace quadsolve::test
