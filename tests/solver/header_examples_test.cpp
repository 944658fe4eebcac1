// SPDX-License-Identifier: MIT
// The worked examples in the solver's header comments, exactly as written
// there, so that the documentation cannot drift from the code.
#include "decimal_separator.h"
#include "extended_bits.h"
#include "failure.h"
#include "float_to_text.h"
#include "soft_extended.h"
#include "solve.h"
#include "text_to_float.h"
#include "text_to_int.h"
#include "utf8.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quadsolve::test {
namespace {

#if QUADSOLVE_HAVE_NATIVE_EXTENDED
TEST(HeaderExamples, ExtendedBits) {
  EXPECT_EQ(to_native(SoftExtended::from_fields(0x3FFF, 1ULL << 63)).to_double(), 1.0);
  const SoftExtended minus_two = from_native(NativeExtended::from_double(-2.0));
  EXPECT_EQ(minus_two.sign_exponent(), 0xC000);
  EXPECT_EQ(minus_two.significand(), 1ULL << 63);
}
#endif

TEST(HeaderExamples, Utf8) {
  EXPECT_EQ(utf8_sequence_length("a"), 1U);
  EXPECT_EQ(utf8_sequence_length("\u0436"), 2U);
  EXPECT_EQ(utf8_sequence_length("\xC0\xAF"), 0U);
}

TEST(HeaderExamples, DecimalSeparator) {
  EXPECT_EQ(DecimalSeparator::from_utf8(",")->utf8(), ",");
  EXPECT_EQ(DecimalSeparator::from_utf8("\u066B")->utf8(), "\u066B");
  EXPECT_FALSE(DecimalSeparator::from_utf8("e"));
  EXPECT_FALSE(DecimalSeparator::from_utf8("\u0663"));
  EXPECT_FALSE(DecimalSeparator::from_utf8(".."));
}

TEST(HeaderExamples, Failure) {
  const MessageParts m = fault_message(Fault::InvalidB, "12 ");
  EXPECT_EQ(m.before, "'");
  EXPECT_EQ(m.quoted, "12 ");
  EXPECT_EQ(m.after, "' is not a valid integer value");
  EXPECT_EQ(fault_message(Fault::Overflow, "").str(), "Floating point overflow");
  EXPECT_EQ(report_text("Floating point overflow"), "Floating point overflow.");
  EXPECT_EQ(report_text("Done."), "Done.");
  EXPECT_EQ(report_text("Why?"), "Why?.");
  EXPECT_EQ(report_text(""), "");
  EXPECT_TRUE(report_takes_period("Floating point overflow"));
  EXPECT_FALSE(report_takes_period("Done."));
}

TEST(HeaderExamples, TextToFloat) {
  EXPECT_EQ(text_to_float("  1.5  "), 1.5);
  EXPECT_EQ(text_to_float("."), 0.0);
  EXPECT_TRUE(std::signbit(text_to_float("-0")));
  EXPECT_EQ(text_to_float("1E+"), 1.0);
  EXPECT_EQ(text_to_float("1E-400"), 0.0);
  EXPECT_THROW(text_to_float("1E400"), EOverflow);
  EXPECT_THROW(text_to_float("1,5"), EConvertError);
  EXPECT_EQ(text_to_float("1,5", *DecimalSeparator::from_utf8(",")), 1.5);
}

TEST(HeaderExamples, TextToInt) {
  EXPECT_EQ(text_to_int(" 12"), 12);
  EXPECT_EQ(text_to_int("0x00FF"), 255);
  EXPECT_EQ(text_to_int("$80000000"), -2147483647 - 1);
  EXPECT_EQ(text_to_int("-$FFFFFFFF"), 1);
  EXPECT_THROW(text_to_int("12 "), EConvertError);
  EXPECT_THROW(text_to_int("2147483648"), EConvertError);
}

TEST(HeaderExamples, FloatToText) {
  EXPECT_EQ(render(5), "5.00");
  EXPECT_EQ(render(123.456), "123.50");
  EXPECT_EQ(render(2.675), "2.67");
  EXPECT_EQ(render(0.125), "0.13");
  EXPECT_EQ(render(-0.004), "0.00");
  EXPECT_EQ(render(-0.005), "-0.01");
  EXPECT_EQ(render(999.999), "1000.00");
  EXPECT_EQ(render(9999.5), "1E04");
  EXPECT_EQ(render(-12345.6), "-1.235E04");
  EXPECT_EQ(render(123.456, *DecimalSeparator::from_utf8(",")), "123,50");
}

TEST(HeaderExamples, SoftExtended) {
  bool overflow = true;
  const SoftExtended tenth = SoftExtended::from_decimal("1e-1", overflow);
  EXPECT_FALSE(overflow);
  EXPECT_EQ(tenth.significand(), 0xCCCCCCCCCCCCCCCDU);
  EXPECT_EQ(tenth.sign_exponent(), 0x3FFB);
  const SoftExtended ten = SoftExtended::from_u64(10);
  const SoftExtended one = SoftExtended::from_u64(1);
  const SoftExtended zero = tenth * ten - one;
  EXPECT_TRUE(zero.is_zero());
  EXPECT_EQ(zero.sign_exponent(), 0);
  const SoftExtended stored = SoftExtended::from_double(0.1);
  EXPECT_EQ(stored.significand(), 0xCCCCCCCCCCCCD000U);
  const SoftExtended left = stored * ten - one;
  EXPECT_EQ(left.sign_exponent(), 0x3FC9);
  EXPECT_EQ(left.significand(), 0x8000000000000000U);
  EXPECT_EQ(left.to_double(), 0x1p-54);
  EXPECT_EQ(0.1 * 10 - 1, 0.0);
}

TEST(HeaderExamples, Solve) {
  EXPECT_EQ(solve("1", "-3", "2"), "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00");
  EXPECT_EQ(solve("1", "2", "1"), "Дискриминант равен 0.00\rКорень уравнения \rX=-1.00");
  EXPECT_EQ(solve("1", "0", "1"), "Дискриминант равен -4.00\rКорней нет");
  EXPECT_EQ(solve("0.1", "2", "10"), "Дискриминант равен 0.00\rКорней нет");
  EXPECT_THROW(
      {
        try {
          solve("abc", "", "");
        } catch (const EConvertError &e) {
          EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
          throw;
        }
      },
      EConvertError);
  EXPECT_THROW(solve("0", "1", "1"), EInvalidOp);
}

} // namespace
} // namespace quadsolve::test
