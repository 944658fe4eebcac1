// SPDX-License-Identifier: MIT
#include "extended_types.h"
#include "text_to_float_impl.h"

#include <cmath>
#include <string>

namespace quadsolve::test {
namespace {

template <class Ext> class TextToFloat : public ::testing::Test {};
TYPED_TEST_SUITE(TextToFloat, ExtendedTypes, ExtendedTypeNames);

// "0.", that many zeros, "1" and the exponent: a long mantissa whose
// value the exponent scales back. Built in steps: GCC 12 warns of an
// overlapping copy in a chain of operator+ on such strings.
std::string zeros_then_one(std::size_t zeros, const char *exponent) {
  std::string s = "0.";
  s.append(zeros, '0');
  s += '1';
  s += exponent;
  return s;
}

struct Valid {
  std::string text;
  double value;
};

// The rows of the reading table, and the cases around its rules.
const Valid kValid[] = {
    {"  1.5  ", 1.5},
    {"5.", 5},
    {".5", 0.5},
    {".", 0},
    {"1E", 1},
    {"1e-", 1},
    {"1E+", 1},
    {"1.5E-3", 0.0015},
    {"1E00000000000001", 10},
    {"1E-400", 0},
    {"+7", 7},
    {"-2.5", -2.5},
    {"0.1", 0.1},
    {"00000000000000000000000000012.50000000000000000000000000", 12.5},
    {"1e0308", 1e308},
    {"1.7976931348623157e308", 1.7976931348623157e308},
    {"4.9406564584124654E-324", 4.9406564584124654e-324},
    {"1E ", 1},           // blanks after an exponent marker without digits
    {"1E-4999", 0},       // far below the extended range: zero, no complaint
    {"1E0499", INFINITY}, // read (the exponent stays below 500), too large to store
    // The exponent's digits are read while its value is below 500, so a
    // fourth digit follows 499 and leading zeros cost nothing: five digits
    // here, scaling a long run of zeros back to 1.
    {zeros_then_one(4998, "E04999"), 1},
    {"1E-4990", 0},
    {".E5", 0},
    // Digits beyond the fast path go through the slow conversion.
    {"123456789012345678901234567890", 1.2345678901234568e29},
    {"0." + std::string(1000, '0') + "1E1001", 1},
    {std::string(400, '9') + "E-400", 1},
    // Twice rounded: to 64 bits this is exactly halfway between two doubles,
    // and that tie goes to even, below the value's direct rounding (1 + 2^-52).
    {"1.00000000000000011102230328969626659539084168049072331996285356581211090087890625", 1.0},
};

TYPED_TEST(TextToFloat, ReadsTheValueTwiceRounded) {
  for (const Valid &row : kValid) {
    const FloatReading r = read_float<TypeParam>(row.text, {});
    if (std::isinf(row.value)) {
      EXPECT_EQ(r.status, FloatStatus::Overflow) << row.text;
      continue;
    }
    ASSERT_EQ(r.status, FloatStatus::Ok) << row.text;
    EXPECT_EQ(r.value, row.value) << row.text;
  }
}

TYPED_TEST(TextToFloat, KeepsTheSignOfZero) {
  for (const char *text : {"-0", "-.", "-0.000", "-1E-400", "-0E5"}) {
    const FloatReading r = read_float<TypeParam>(text, {});
    ASSERT_EQ(r.status, FloatStatus::Ok) << text;
    EXPECT_EQ(r.value, 0.0) << text;
    EXPECT_TRUE(std::signbit(r.value)) << text;
  }
  EXPECT_FALSE(std::signbit(read_float<TypeParam>("0", {}).value));
}

TYPED_TEST(TextToFloat, RejectsTextsOutsideTheGrammarOrTheExtendedRange) {
  const std::string invalid[] = {
      "", "  ", "-", "+", "E5", "1 5", "- 5", "1E 5", "1,5", "1E5000", "\t1", "1\t", "1.5.", "1e5e",
      "0x10", "$10", "1E-5000", "++1", "1E--1", "1.5E4990",
      // The reading of the exponent stops at 500 or more, and the digit
      // left over is no part of the grammar, whatever value the whole
      // exponent would give: even one that the mantissa's zeros bring back
      // into range.
      "1E-05000", "1E-5001", zeros_then_one(12344, "E12345"), zeros_then_one(4999, "E5000"),
      // 4933 digits accumulate to more than the extended range holds, even
      // though the scaled value is 1.
      "1" + std::string(4933, '0') + "E-4933",
      // The value fits no extended number.
      "1.2E4932", "-1.2E4932",
      "1\xC2\xA0", // a no-break space is no blank
  };
  for (const std::string &text : invalid) {
    EXPECT_EQ(read_float<TypeParam>(text, {}).status, FloatStatus::Invalid) << text;
  }
}

// head, then that many copies of fill, then tail.
std::string run_of(const char *head, std::size_t count, char fill, const char *tail = "") {
  std::string s = head;
  s.append(count, fill);
  s += tail;
  return s;
}

// The mantissa's digits from its first nonzero one to its last, trailing
// zeros included, are one integer before any scaling, and that integer
// must round to a finite extended value: 4932 digits always do, 4933 only
// below 1.18973149535723176505...e4932 (halfway past the largest finite
// value), more never. Each pair is the last text read and the first
// refused.
TYPED_TEST(TextToFloat, TheDigitsMustFitTheExtendedRangeAsOneWholeNumber) {
  const struct {
    std::string read;
    double value;
    std::string refused;
  } pairs[] = {
      // 1.99...9: 4932 digits, then 4933 whose integer is about 2e4932.
      {run_of("1.", 4931, '9'), 2.0, run_of("1.", 4932, '9')},
      // Trailing zeros count, after the separator as before it.
      {run_of("1.", 4932, '0'), 1.0, run_of("1.", 4933, '0')},
      // 4933 digits: the leading ones decide, not the count.
      {run_of("1", 4932, '0', "E-4932"), 1.0, run_of("2", 4932, '0', "E-4932")},
      {run_of("118973149535723176505", 4912, '0', "E-4932"), 1.1897314953572318,
       run_of("118973149535723176506", 4912, '0', "E-4932")},
      // Leading zeros, before the separator and after it, do not count;
      // the exponent cannot bring an oversized integer back.
      {run_of("", 10000, '0', "1.") + std::string(4931, '9'), 2.0,
       run_of("", 10000, '0', "1.") + std::string(4932, '9')},
      {run_of("0.", 4000, '0', "1") + std::string(4931, '9') + "E4001", 2.0,
       run_of("0.", 4000, '0', "1") + std::string(4932, '9') + "E4001"},
  };
  for (const auto &pair : pairs) {
    const FloatReading r = read_float<TypeParam>(pair.read, {});
    EXPECT_EQ(r.status, FloatStatus::Ok) << pair.read.substr(0, 30);
    EXPECT_EQ(r.value, pair.value) << pair.read.substr(0, 30);
    EXPECT_EQ(read_float<TypeParam>(pair.refused, {}).status, FloatStatus::Invalid)
        << pair.refused.substr(0, 30);
  }
  // A tiny value is no such case: its integer here is 1.
  const FloatReading tiny = read_float<TypeParam>(run_of("0.", 100000, '0', "1"), {});
  EXPECT_EQ(tiny.status, FloatStatus::Ok);
  EXPECT_EQ(tiny.value, 0.0);
}

TYPED_TEST(TextToFloat, OverflowsWhenStoredAsDouble) {
  for (const char *text : {"1E400", "-1E400", "1.7976931348623159e308", "1E4932", "-1.1E4932"}) {
    EXPECT_EQ(read_float<TypeParam>(text, {}).status, FloatStatus::Overflow) << text;
  }
  // Just below the rounding boundary to infinity, it still rounds down.
  EXPECT_EQ(read_float<TypeParam>("1.7976931348623158e308", {}).value, 1.7976931348623157e308);
}

TYPED_TEST(TextToFloat, ReadsTheGivenSeparatorOnly) {
  EXPECT_EQ(read_float<TypeParam>("1,5", sep(",")).value, 1.5);
  EXPECT_EQ(read_float<TypeParam>("1.5", sep(",")).status, FloatStatus::Invalid);
  EXPECT_EQ(read_float<TypeParam>(",", sep(",")).value, 0.0);
  EXPECT_EQ(read_float<TypeParam>("2\u066B25", sep("\u066B")).value, 2.25);
  // Half of a two-byte separator is no separator.
  EXPECT_EQ(read_float<TypeParam>("2\xD9", sep("\u066B")).status, FloatStatus::Invalid);
}

TEST(TextToFloat, OnTheBuildsTypeReportsBothFailures) {
  EXPECT_EQ(text_to_float("  x ").status, FloatStatus::Invalid);
  EXPECT_EQ(text_to_float("1E400").status, FloatStatus::Overflow);
  EXPECT_EQ(text_to_float(" 2.5 ").value, 2.5);
}

} // namespace
} // namespace quadsolve::test
