// SPDX-License-Identifier: MIT
// The worked examples in the solver's header comments, exactly as written
// there, so that the documentation cannot drift from the code.
#include "big_num.h"
#include "decimal_image.h"
#include "decimal_separator.h"
#include "decimal_text.h"
#include "extended_bits.h"
#include "fault.h"
#include "float_to_text.h"
#include "soft_extended.h"
#include "solve.h"
#include "text_to_float.h"
#include "text_to_int.h"
#include "uint128.h"
#include "utf8.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace quadsolve::test {
namespace {

#if QUADSOLVE_HAVE_NATIVE_EXTENDED
TEST(HeaderExamples, ExtendedBits) {
  // The top significand bit is the explicit integer bit and 0x3FFF is the exponent bias, so these
  // fields mean 1.0 * 2^0.
  EXPECT_EQ(to_native(SoftExtended::from_fields(0x3FFF, 1ULL << 63)).to_double(), 1.0);
  // -2 is 1.0 * 2^1 with the sign in bit 15: 0x8000 + 0x3FFF + 1 = 0xC000.
  const SoftExtended minus_two = from_native(NativeExtended::from_double(-2.0));
  EXPECT_EQ(minus_two.sign_exponent(), 0xC000);
  EXPECT_EQ(minus_two.significand(), 1ULL << 63);
}
#endif

TEST(HeaderExamples, Utf8) {
  const auto decoded = [](DecodedChar d) {
    return std::tuple(static_cast<std::uint32_t>(d.code_point), d.length, d.well_formed);
  };
  EXPECT_EQ(decoded(decode_utf8("a")), std::tuple(0x61U, 1U, true));
  EXPECT_EQ(decoded(decode_utf8("\u0436")), std::tuple(0x436U, 2U, true));
  // C0 cannot start a well-formed sequence, so one byte is consumed and AF is left for the next
  // call. E2 82 below is a proper start cut short, so both bytes go into a single U+FFFD.
  EXPECT_EQ(decoded(decode_utf8("\xC0\xAF")), std::tuple(0xFFFDU, 1U, false));
  EXPECT_EQ(decoded(decode_utf8("\xE2\x82")), std::tuple(0xFFFDU, 2U, false));
  EXPECT_EQ(decoded(decode_utf16(u"\U0001F600")), std::tuple(0x1F600U, 2U, true));
  EXPECT_EQ(decoded(decode_utf16(u"\xD83D")), std::tuple(0xFFFDU, 1U, false));
  EXPECT_EQ(encode_utf8(0x436).view(), "\xD0\xB6");
  // A surrogate is not a character of its own, so the result is the encoding of U+FFFD.
  EXPECT_EQ(encode_utf8(0xD800).view(), "\xEF\xBF\xBD");
  EXPECT_TRUE(is_valid_utf8("Корень"));
  EXPECT_FALSE(is_valid_utf8("\xFF"));
}

TEST(HeaderExamples, Uint128) {
  const detail::U128 p = detail::mul_64x64(1ULL << 63, 6);
  EXPECT_EQ(p.hi, 3U);
  EXPECT_EQ(p.lo, 0U);
  // The dividend is 1 * 2^64 + 0. Its high word is below the divisor, 1 < 3, which keeps the
  // quotient within 64 bits.
  const auto [quotient, remainder] = detail::div_128_by_64(1, 0, 3);
  EXPECT_EQ(quotient, 0x5555555555555555U);
  EXPECT_EQ(remainder, 1U);
  // The high words decide before the low ones: 2^64 - 1 is less than 2^64.
  EXPECT_TRUE(detail::less({0, ~0ULL}, {1, 0}));
}

TEST(HeaderExamples, BigNum) {
  detail::BigNum x(7);
  // 7 * 10 + 3 = 73. The leading one is moved up to bit 63, hence the shift by 64 - 7 = 57 below.
  x.mul_add(10, 3);
  EXPECT_EQ(x.top_bits().hi, 73ULL << 57); // 73 has 7 bits
  detail::BigNum y(1);
  // 5^27 = 7450580596923828125 lies between 2^62 and 2^63.
  detail::mul_pow5(y, 27);
  EXPECT_EQ(y.bit_length(), 63U);
  detail::BigNum z(1);
  z.shift_left(100);
  EXPECT_EQ(z.bit_length(), 101U);
}

TEST(HeaderExamples, RoundAndPack) {
  const SoftExtended one = detail::round_and_pack(false, 0, 1ULL << 63, 0);
  EXPECT_EQ(one.sign_exponent(), 0x3FFF);
  EXPECT_EQ(one.significand(), 1ULL << 63);
  // The last argument holds the bits below the significand, so 2^63 there is exactly half a unit
  // in the last place. The tie goes to the even significand, here the unchanged one.
  const SoftExtended tie = detail::round_and_pack(false, 0, 1ULL << 63, 1ULL << 63);
  EXPECT_EQ(tie.significand(), 1ULL << 63);
}

TEST(HeaderExamples, DecimalImage) {
  // The digits are a fraction with the point before the first one: 1.0 is 0.100... * 10^1, hence
  // E1.
  const auto image = [](double v) {
    const DecimalImage img = decimal_image(v);
    return std::string(img.digits.data(), img.digits.size()) + " E" + std::to_string(img.exponent);
  };
  EXPECT_EQ(image(1.0), "100000000000000000 E1");
  EXPECT_EQ(image(0.1), "100000000000000006 E0");
  EXPECT_EQ(image(2.675), "267499999999999982 E1");
  // 2^-27 is 7.450580596923828125E-9, which has 19 digits. The dropped 5 is an exact tie, and the
  // image ends in 812, not 813.
  EXPECT_EQ(image(0x1p-27), "745058059692382812 E-8");
  EXPECT_EQ(image(0x1.317e5ef3ab327p+508), "100000000000000000 E154");
  EXPECT_EQ(image(5e-324), "494065645841246544 E-323");
}

TEST(HeaderExamples, DecimalText) {
  const std::optional<DecimalText> d = parse_decimal_text(" -12.50E3 ", {});
  // Stops the test on a failed parse, because the lines below dereference the optional.
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->negative);
  EXPECT_EQ(d->int_digits, "12");
  EXPECT_EQ(d->frac_digits, "50");
  EXPECT_EQ(d->exponent, 3);
  const std::optional<DecimalText> e = parse_decimal_text("1.", {});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->int_digits, "1");
  EXPECT_EQ(e->frac_digits, "");
  EXPECT_EQ(e->exponent, 0);
  // An exponent needs a mantissa before it, whereas "1." above may leave its fraction empty.
  EXPECT_FALSE(parse_decimal_text("E3", {}));
}

TEST(HeaderExamples, DecimalSeparator) {
  EXPECT_EQ(DecimalSeparator::from_utf8(",")->utf8(), ",");
  EXPECT_EQ(DecimalSeparator::from_utf8("\u066B")->utf8(), "\u066B");
  // The refused ones are, in turn, an exponent mark, a digit (Arabic-Indic three), an invisible
  // zero-width space and a text of two characters.
  EXPECT_FALSE(DecimalSeparator::from_utf8("e"));
  EXPECT_FALSE(DecimalSeparator::from_utf8("\u0663"));
  EXPECT_FALSE(DecimalSeparator::from_utf8("\u200B"));
  EXPECT_FALSE(DecimalSeparator::from_utf8(".."));
}

TEST(HeaderExamples, Fault) {
  const MessageParts m = fault_message(Fault::InvalidB, "12 ");
  EXPECT_EQ(m.before, "'");
  EXPECT_EQ(m.quoted, "12 ");
  EXPECT_EQ(m.after, "' is not a valid integer value");
  // B and C share one wording, so the Fault value is what tells them apart.
  EXPECT_EQ(fault_message(Fault::InvalidC, "12 ").str(), m.str());
  EXPECT_EQ(fault_message(Fault::Overflow, "").str(), "Floating point overflow");
  EXPECT_EQ(report_text("Floating point overflow"), "Floating point overflow.");
  EXPECT_EQ(report_text("Done."), "Done.");
  // Only a final period suppresses the added one; a question mark does not.
  EXPECT_EQ(report_text("Why?"), "Why?.");
  EXPECT_EQ(report_text(""), "");
  EXPECT_TRUE(report_takes_period("Floating point overflow"));
  EXPECT_FALSE(report_takes_period("Done."));
}

TEST(HeaderExamples, TextToFloat) {
  const auto value = [](std::string_view text, DecimalSeparator sep = {}) {
    const FloatReading r = text_to_float(text, sep);
    EXPECT_EQ(r.status, FloatStatus::Ok) << text;
    return r.value;
  };
  EXPECT_EQ(value("  1.5  "), 1.5);
  EXPECT_EQ(value("."), 0.0);
  // -0.0 == 0.0 holds, so the sign has to be checked by itself.
  EXPECT_TRUE(std::signbit(value("-0")));
  EXPECT_EQ(value("1E+"), 1.0);
  // Underflow is an Ok reading of zero, while overflow on the next line has its own status.
  EXPECT_EQ(value("1E-400"), 0.0);
  EXPECT_EQ(text_to_float("1E400").status, FloatStatus::Overflow);
  EXPECT_EQ(text_to_float("1,5").status, FloatStatus::Invalid);
  EXPECT_EQ(value("1,5", *DecimalSeparator::from_utf8(",")), 1.5);
  // The value is 10^-4931 short of 2, so it rounds to 2.0. One more nine makes the text Invalid,
  // whatever its value.
  EXPECT_EQ(value("1." + std::string(4931, '9')), 2.0);
  EXPECT_EQ(text_to_float("1." + std::string(4932, '9')).status, FloatStatus::Invalid);
}

TEST(HeaderExamples, TextToInt) {
  const auto value = [](std::string_view text, IntCoefficient which) {
    const IntReading r = text_to_int(text, which);
    EXPECT_EQ(r.fault, Fault::None) << text;
    return r.value;
  };
  EXPECT_EQ(value(" 12", IntCoefficient::B), 12);
  EXPECT_EQ(value("0x00FF", IntCoefficient::B), 255);
  // Hexadecimal fills all 32 bits and wraps: 2^31 reads as -2^31, and $FFFFFFFF as -1, which the
  // minus sign below turns into 1. In decimal, 2147483648 is refused.
  EXPECT_EQ(value("$80000000", IntCoefficient::C), -2147483647 - 1);
  EXPECT_EQ(value("-$FFFFFFFF", IntCoefficient::C), 1);
  // Blanks are accepted before the number but not after it.
  EXPECT_EQ(text_to_int("12 ", IntCoefficient::B).fault, Fault::InvalidB);
  EXPECT_EQ(text_to_int("2147483648", IntCoefficient::C).fault, Fault::InvalidC);
}

TEST(HeaderExamples, FloatToText) {
  EXPECT_EQ(render(5), "5.00");
  // Four significant digits are kept, 123.5, then padded to two decimals.
  EXPECT_EQ(render(123.456), "123.50");
  EXPECT_EQ(render(2.675), "2.67");
  EXPECT_EQ(render(0.125), "0.13");
  // Once every kept digit is zero the sign is dropped as well.
  EXPECT_EQ(render(-0.004), "0.00");
  EXPECT_EQ(render(-0.005), "-0.01");
  EXPECT_EQ(render(999.999), "1000.00");
  // Rounding to four digits carries to 10000, which no longer fits the plain layout.
  EXPECT_EQ(render(9999.5), "1E04");
  EXPECT_EQ(render(-12345.6), "-1.235E04");
  EXPECT_EQ(render(123.456, *DecimalSeparator::from_utf8(",")), "123,50");
}

TEST(HeaderExamples, SoftExtended) {
  // Starts as true so that the check below shows that the reading clears it.
  bool overflow = true;
  const SoftExtended tenth = SoftExtended::from_decimal("1e-1", overflow);
  EXPECT_FALSE(overflow);
  EXPECT_EQ(tenth.significand(), 0xCCCCCCCCCCCCCCCDU);
  EXPECT_EQ(tenth.sign_exponent(), 0x3FFB);
  const SoftExtended ten = SoftExtended::from_u64(10);
  const SoftExtended one = SoftExtended::from_u64(1);
  // The significand of tenth is 0.2 of a unit too high. The product exceeds 1 by less than half a
  // unit and rounds to exactly 1, so the difference is +0.
  const SoftExtended zero = tenth * ten - one;
  EXPECT_TRUE(zero.is_zero());
  EXPECT_EQ(zero.sign_exponent(), 0);
  // A double keeps 53 bits, so the low 11 bits here are zero and the value is slightly above 0.1.
  // Ten times it is 1 + 2^-54, which 64 bits hold exactly, and the subtraction leaves 2^-54:
  // exponent field 0x3FFF - 54 = 0x3FC9.
  const SoftExtended stored = SoftExtended::from_double(0.1);
  EXPECT_EQ(stored.significand(), 0xCCCCCCCCCCCCD000U);
  const SoftExtended left = stored * ten - one;
  EXPECT_EQ(left.sign_exponent(), 0x3FC9);
  EXPECT_EQ(left.significand(), 0x8000000000000000U);
  EXPECT_EQ(left.to_double(), 0x1p-54);
  // In double arithmetic 2^-54 is a quarter of the spacing above 1, so the product rounds to 1 and
  // the difference vanishes.
  EXPECT_EQ(0.1 * 10 - 1, 0.0);
}

TEST(HeaderExamples, Solve) {
  EXPECT_EQ(try_solve("1", "-3", "2").text(),
            "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00");
  EXPECT_EQ(try_solve("1", "2", "1").text(), "Дискриминант равен 0.00\rКорень уравнения \rX=-1.00");
  EXPECT_EQ(try_solve("1", "0", "1").text(), "Дискриминант равен -4.00\rКорней нет");
  // The double nearest 0.1 is slightly high, so 4ac exceeds 4 and the discriminant is about
  // -2^-52. It prints as 0.00, yet the branch follows the unrounded sign and finds no roots.
  EXPECT_EQ(try_solve("0.1", "2", "10").text(), "Дискриминант равен 0.00\rКорней нет");
  const SolveResult bad_a = try_solve("abc", "", "");
  EXPECT_EQ(bad_a.fault(), Fault::InvalidA);
  EXPECT_EQ(bad_a.kind_name(), "EConvertError");
  EXPECT_EQ(bad_a.message().before, "'");
  EXPECT_EQ(bad_a.message().quoted, "abc");
  EXPECT_EQ(bad_a.message().after, "' is not a valid floating point value");
  const SolveResult bad_c = try_solve("1", "2", "x");
  EXPECT_EQ(bad_c.fault(), Fault::InvalidC);
  EXPECT_EQ(bad_c.message().quoted, "x");
  // With a = 0 the discriminant is 1, and (-1 + 1) / (2 * 0) is 0 / 0: an invalid operation, not a
  // division by zero.
  const SolveResult zero_by_zero = try_solve("0", "1", "1");
  EXPECT_EQ(zero_by_zero.fault(), Fault::InvalidOp);
  EXPECT_EQ(zero_by_zero.kind_name(), "EInvalidOp");
  EXPECT_EQ(zero_by_zero.message().str(), "Invalid floating point operation");
}

} // namespace
} // namespace quadsolve::test
