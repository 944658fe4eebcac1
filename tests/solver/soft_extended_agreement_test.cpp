// SPDX-License-Identifier: MIT
// The portable extended type against the x87 unit itself: every operation
// on edge operands and on random ones, compared on all 80 bits.
//
// Infinities are operands and results like any other value (the solver
// meets them on overflow). NaNs never reach the solver, but the invalid
// operations that make them (inf - inf, 0 * inf, 0 / 0, sqrt of a
// negative) and NaN operands are compared on all 80 bits as well: the
// portable type follows the unit's choice of NaN, so nothing is excused.
#include "extended_bits.h"
#include "native_extended.h"
#include "short_decimals.h"
#include "soft_extended.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#if QUADSOLVE_HAVE_NATIVE_EXTENDED

namespace quadsolve::test {
namespace {

std::string show(SoftExtended x) {
  std::ostringstream s;
  s << std::hex << std::setfill('0') << std::setw(4) << x.sign_exponent() << ':' << std::setw(16)
    << x.significand();
  return s.str();
}

bool same(SoftExtended a, SoftExtended b) {
  return a.sign_exponent() == b.sign_exponent() && a.significand() == b.significand();
}

constexpr SoftExtended f(std::uint16_t se, std::uint64_t sig) {
  return SoftExtended::from_fields(se, sig);
}

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::uint64_t kOnes = ~std::uint64_t{0};

// Magnitudes at the edges of both formats and of rounding; each is also
// used negated.
constexpr SoftExtended kEdges[] = {
    f(0, 0),                                  // zero
    f(0, 1),                                  // smallest extended subnormal
    f(0, 2),                                  //
    f(0, 3),                                  //
    f(0, kTop - 1),                           // largest extended subnormal
    f(0, kTop >> 1),                          //
    f(1, kTop),                               // smallest extended normal
    f(1, kTop + 1),                           //
    f(2, kTop),                               //
    f(0x7FFE, kOnes),                         // largest finite
    f(0x7FFE, kTop),                          //
    f(0x7FFD, kOnes),                         //
    f(0x7FFF, kTop),                          // infinity
    f(0x3FFF, kTop),                          // 1
    f(0x3FFF, kTop + 1),                      // 1 + ulp
    f(0x3FFF, kTop + 2),                      //
    f(0x3FFE, kOnes),                         // 1 - ulp/2
    f(0x3FFF, kOnes),                         // 2 - ulp
    f(0x4000, kTop),                          // 2
    f(0x4000, kTop | (kTop >> 1)),            // 3
    f(0x3FFF - 64, kTop),                     // 2^-64: half an ulp of 1
    f(0x3FFF - 65, kTop),                     // 2^-65
    f(0x3FFF - 64, kTop | (kTop >> 1)),       // 3 * 2^-65
    f(0x3FFF - 63, kTop),                     // 2^-63: an ulp of 1
    f(0x3FFF - 64, kOnes),                    // just below 2^-63
    f(0x3FFF - 128, kTop),                    //
    f(0x3FFF - 129, kOnes),                   //
    f(0x3FFF + 64, kTop),                     // 2^64
    f(0x3FFF - 1074, kTop),                   // smallest double subnormal
    f(0x3FFF - 1075, kTop),                   // half of it
    f(0x3FFF - 1075, kTop + 1),               //
    f(0x3FFF - 1075, kOnes),                  //
    f(0x3FFF - 1023, kOnes & ~4095ULL),       // largest double subnormal
    f(0x3FFF - 1022, kTop),                   // smallest double normal
    f(0x3FFF - 1023, kOnes),                  // rounds up to it
    f(0x3FFF + 1023, kOnes & ~2047ULL),       // largest double
    f(0x3FFF + 1023, kOnes & ~1023ULL),       // halfway to 2^1024: overflows
    f(0x3FFF + 1023, (kOnes & ~1023ULL) - 1), // just below: stays finite
    f(0x3FFF + 1024, kTop),                   // 2^1024
    f(0x3FFF, 0xCCCCCCCCCCCCCCCDULL),         // 1.6
    f(0x3FFB, 0xCCCCCCCCCCCCCCCDULL),         // 0.1
    f(0x3FFF, 0xB504F333F9DE6484ULL),         // sqrt(2)
    f(0x4002, 0xA000000000000000ULL),         // 10
    f(0x3FFF, 0x8000000000000400ULL),         // 1 + 2^-53: a double's halfway point
    f(0x3FFF, 0x8000000000000C00ULL),         // 1 + 3 * 2^-53
    f(0x2000, 0xFFFFFFFF00000000ULL),         // exponents far from 1 on both sides
    f(0x6000, 0x8000000080000001ULL),         //
    f(0x4000 + 8191, kTop),                   // 2^8192: its square overflows
    f(0x3FFF - 8191, kTop),                   // 2^-8191: its square is subnormal
    f(0x3FFF - 8223, kTop | 1),               //
};

// A NaN, for operands: quiet, positive, with a payload.
constexpr SoftExtended kQuietNan = f(0x7FFF, 0xC000000000001234ULL);

struct Result {
  SoftExtended native;
  SoftExtended soft;
};

const char *const kOpNames[] = {"+", "-", "*", "/"};

Result run(int op, SoftExtended x, SoftExtended y) {
  const NativeExtended nx = to_native(x);
  const NativeExtended ny = to_native(y);
  switch (op) {
  case 0:
    return {from_native(nx + ny), x + y};
  case 1:
    return {from_native(nx - ny), x - y};
  case 2:
    return {from_native(nx * ny), x * y};
  default:
    return {from_native(nx / ny), x / y};
  }
}

// Every binary operation and the unary ones on x, y; the first difference
// is reported with the operands' fields.
::testing::AssertionResult agree(SoftExtended x, SoftExtended y) {
  for (int op = 0; op < 4; ++op) {
    const Result r = run(op, x, y);
    if (!same(r.native, r.soft)) {
      return ::testing::AssertionFailure()
             << show(x) << ' ' << kOpNames[op] << ' ' << show(y) << ": x87 " << show(r.native)
             << ", soft " << show(r.soft);
    }
  }
  const SoftExtended ns = from_native(sqrt(to_native(x)));
  if (!same(ns, sqrt(x))) {
    return ::testing::AssertionFailure()
           << "sqrt " << show(x) << ": x87 " << show(ns) << ", soft " << show(sqrt(x));
  }
  if (!same(from_native(-to_native(x)), -x)) {
    return ::testing::AssertionFailure() << "-" << show(x);
  }
  const double nd = to_native(x).to_double();
  const double sd = x.to_double();
  if (std::bit_cast<std::uint64_t>(nd) != std::bit_cast<std::uint64_t>(sd) &&
      !(std::isnan(nd) && std::isnan(sd))) {
    return ::testing::AssertionFailure()
           << "to_double " << show(x) << ": x87 " << std::hexfloat << nd << ", soft " << sd;
  }
  if (to_native(x).is_zero() != x.is_zero()) {
    return ::testing::AssertionFailure() << "is_zero " << show(x);
  }
  return ::testing::AssertionSuccess();
}

class SoftAgreement : public ::testing::Test {
  // The unit at 64 bits, to nearest, everything masked, whatever the
  // thread had.
  ExtendedPrecisionScope scope_;
};

TEST_F(SoftAgreement, EveryOperationOnEveryPairOfEdgeOperands) {
  std::vector<SoftExtended> all;
  for (const SoftExtended e : kEdges) {
    all.push_back(e);
    all.push_back(-e);
  }
  all.push_back(kQuietNan);
  all.push_back(-f(0x7FFF, 0xC000000000000001ULL));
  // Signaling NaNs: a quiet NaN wins over them whatever the significands.
  all.push_back(f(0x7FFF, 0x8000000000000005ULL));
  all.push_back(-f(0x7FFF, 0xBFFFFFFFFFFFFFFFULL));
  for (const SoftExtended x : all) {
    for (const SoftExtended y : all) {
      ASSERT_TRUE(agree(x, y));
    }
  }
}

// Random operands drawn so that every path is exercised often: any
// exponent, exponents close together (cancellation), products and
// quotients that land near the overflow threshold or in the subnormal
// range, short significands (exact ties), and subnormal operands.
class OperandSource {
public:
  explicit OperandSource(std::uint64_t seed) : rng_(seed) {}

  std::pair<SoftExtended, SoftExtended> next() {
    const int mode = static_cast<int>(rng_() % 8);
    int ex = field(rng_() % 0x7FFF);
    int ey = field(rng_() % 0x7FFF);
    switch (mode) {
    case 1: // close exponents: cancellation and alignment by a few places
    case 2:
      ey = clamp(ex + offset(70));
      break;
    case 3: // x * y near or below the smallest normal
      ey = clamp(SoftExtended::kBias - ex + 1 - static_cast<int>(rng_() % 80));
      break;
    case 4: // x * y near the overflow threshold
      ey = clamp(3 * SoftExtended::kBias - ex + offset(2));
      break;
    case 5: // x / y near or below the smallest normal
      ey = clamp(ex + SoftExtended::kBias - 1 + static_cast<int>(rng_() % 80));
      break;
    case 6: // short significands: sums and products that tie
      ey = clamp(ex + offset(70));
      return {make(ex, short_sig()), make(ey, short_sig())};
    case 7: // subnormal operands
      return {make(0, significand() >> (1 + rng_() % 63)), make(ey, significand())};
    default:
      break;
    }
    return {make(ex, significand()), make(ey, significand())};
  }

  std::mt19937_64 &rng() { return rng_; }

private:
  static int field(std::uint64_t v) { return static_cast<int>(v); }
  static int clamp(int e) { return e < 0 ? 0 : (e > 0x7FFE ? 0x7FFE : e); }
  int offset(int span) {
    return static_cast<int>(rng_() % static_cast<std::uint64_t>(2 * span + 1)) - span;
  }
  std::uint64_t significand() {
    // Mostly random bits; sometimes runs of ones or zeros, which carry.
    switch (rng_() % 4) {
    case 0:
      return kOnes << (rng_() % 40);
    case 1:
      return kTop | (rng_() % 4096);
    default:
      return kTop | rng_();
    }
  }
  std::uint64_t short_sig() {
    const unsigned width = 1 + static_cast<unsigned>(rng_() % 40);
    const std::uint64_t v = (rng_() >> (64 - width)) | (std::uint64_t{1} << (width - 1));
    return v << (64 - width);
  }
  SoftExtended make(int e, std::uint64_t sig) {
    const auto sign = static_cast<std::uint16_t>(rng_() % 2 == 0 ? 0 : SoftExtended::kSignBit);
    if (e == 0) {
      sig &= ~kTop; // the unit never makes pseudo-denormals
    } else {
      sig |= kTop;
    }
    return f(static_cast<std::uint16_t>(sign | static_cast<unsigned>(e)), sig);
  }

  std::mt19937_64 rng_;
};

void agree_on_random(std::uint64_t seed, long count) {
  OperandSource source(seed);
  for (long i = 0; i < count; ++i) {
    const auto [x, y] = source.next();
    ASSERT_TRUE(agree(x, y));
  }
}

TEST_F(SoftAgreement, EveryOperationOnRandomOperands) { agree_on_random(20261217, 2'000'000); }

#ifdef QUADSOLVE_SLOW_TESTS
// Each draw runs the four operations, the square root, the negation and
// the store to double: 3 * 10^7 draws are 10^8 binary operations and more.
TEST_F(SoftAgreement, SlowSweepOfRandomOperands) { agree_on_random(87, 30'000'000); }
#endif

TEST_F(SoftAgreement, ConversionsFromDoubleAndIntegers) {
  std::mt19937_64 rng(53);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = rng();
    const auto d = std::bit_cast<double>(i % 3 == 0 ? bits & ~(std::uint64_t{0x7FF} << 52) : bits);
    const SoftExtended s = SoftExtended::from_double(d);
    ASSERT_TRUE(same(from_native(NativeExtended::from_double(d)), s)) << std::hexfloat << d;
    const std::uint64_t u = rng() >> (rng() % 64);
    ASSERT_TRUE(same(from_native(NativeExtended::from_u64(u)), SoftExtended::from_u64(u))) << u;
  }
  for (int n = 0; n <= 27; ++n) {
    ASSERT_TRUE(same(from_native(NativeExtended::pow10(n)), SoftExtended::pow10(n))) << n;
  }
}

std::string random_digits(std::mt19937_64 &rng, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    s += static_cast<char>('0' + rng() % 10);
  }
  return s;
}

::testing::AssertionResult read_alike(const std::string &text) {
  bool native_overflow = false;
  bool soft_overflow = false;
  const SoftExtended n = from_native(NativeExtended::from_decimal(text.c_str(), native_overflow));
  const SoftExtended s = SoftExtended::from_decimal(text.c_str(), soft_overflow);
  if (!same(n, s) || native_overflow != soft_overflow) {
    return ::testing::AssertionFailure() << text.substr(0, 80) << "... (" << text.size()
                                         << " chars): x87 " << show(n) << ", soft " << show(s);
  }
  return ::testing::AssertionSuccess();
}

TEST_F(SoftAgreement, DecimalReadingsOfEveryLengthAndMagnitude) {
  std::mt19937_64 rng(4951);
  for (int i = 0; i < 40000; ++i) {
    auto n = static_cast<std::size_t>(1 + rng() % 40);
    if (i % 200 == 0) {
      n = static_cast<std::size_t>(100 + rng() % 12000);
    }
    std::string text = random_digits(rng, n);
    if (rng() % 3 == 0) {
      text.insert(0, static_cast<std::size_t>(rng() % 30), '0');
    }
    // Exponents across the whole range and past both of its ends.
    const long e = static_cast<long>(rng() % 10400) - 5200 - static_cast<long>(n);
    text += rng() % 2 == 0 ? 'e' : 'E';
    text += std::to_string(e);
    ASSERT_TRUE(read_alike(text));
  }
}

// The decimal digits of 5^k: 2^-k is they times 10^-k.
std::string five_to_the(int k) {
  std::string digits = "1"; // least significant first
  for (int i = 0; i < k; ++i) {
    int carry = 0;
    for (char &c : digits) {
      const int v = (c - '0') * 5 + carry;
      c = static_cast<char>('0' + v % 10);
      carry = v / 10;
    }
    for (; carry != 0; carry /= 10) {
      digits += static_cast<char>('0' + carry % 10);
    }
  }
  return {digits.rbegin(), digits.rend()};
}

// A value just below or above one that the format holds, by far less than
// its last place, reads as the held value: the quotient of the reading's
// division is all ones or all zeros after its first 64 bits, where each of
// its limbs is estimated at the largest it can be and must be mended.
TEST_F(SoftAgreement, DecimalReadingsAHairFromAValueTheFormatHolds) {
  for (int k = 1; k <= 400; k += (k < 80 ? 1 : 7)) {
    for (const int odd : {1, 3, 0xFFFFFFF, 0x7FFFFFFF}) {
      // odd * 2^-k, written exactly: odd * 5^k digits, times 10^-k.
      std::string held = five_to_the(k);
      std::string product(held.size() + 11, '0');
      for (std::size_t i = held.size(); i-- > 0;) {
        std::int64_t carry = static_cast<std::int64_t>(held[i] - '0') * odd;
        for (std::size_t j = i + 11; carry != 0; --j) {
          carry += product[j] - '0';
          product[j] = static_cast<char>('0' + carry % 10);
          carry /= 10;
        }
      }
      for (const std::size_t tail : {std::size_t{3}, std::size_t{25}, std::size_t{60}}) {
        // Just below: the last digit one less, then nines; just above: zeros, then a one.
        std::string below = product;
        std::size_t last = below.size();
        while (below[--last] == '0') {
          below[last] = '9';
        }
        --below[last];
        below += std::string(tail, '9');
        const std::string above = product + std::string(tail, '0') + "1";
        const long exponent = -k - static_cast<long>(tail);
        ASSERT_TRUE(read_alike(below + "e" + std::to_string(exponent)));
        ASSERT_TRUE(read_alike(above + "e" + std::to_string(exponent - 1)));
        ASSERT_TRUE(read_alike(product + "e" + std::to_string(-k)));
      }
    }
  }
  for (std::size_t nines = 1; nines <= 120; ++nines) { // 1 - 10^-nines
    ASSERT_TRUE(read_alike(std::string(nines, '9') + "e-" + std::to_string(nines)));
  }
}

// Mantissas below 2^64 with exponents within 27 are read by one multiply
// or divide; the others next to them are not. Both alike must be the
// unit's correctly rounded reading.
TEST_F(SoftAgreement, ShortDecimalReadingsOnBothSidesOfTheOneOperationWay) {
  EXPECT_TRUE(on_short_decimals(27, 200000, read_alike));
}

TEST_F(SoftAgreement, DecimalReadingsAtTheEdgesOfTheRange) {
  for (const char *text :
       {"1e4932", "118973149535723176502e4912", "118973149535723176508e4912",
        "118973149535723176509e4912", "2e4932", "1e-4951", "18e-4952", "183e-4953",
        "36451995318824746025e-4970", "36451995318824746026e-4970", "1e-4950", "1e-4960", "0e0",
        "000e99999999999999999999", "1e+5", "5e-1", "3362103143112093506e-4950",
        "1e99999999999999999999", "1e-99999999999999999999"}) {
    EXPECT_TRUE(read_alike(text));
  }
}

} // namespace
} // namespace quadsolve::test

#endif
