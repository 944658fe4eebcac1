// SPDX-License-Identifier: MIT
#include "utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace quadsolve::test {
namespace {

// Checks the UTF-8 validity test, then the decoders and encoders for UTF-8 and UTF-16. A decoded
// character carries a code point, a well-formed flag and the length it took from the input; the
// tests pin all three for broken input, and for good input by encoding a code point and decoding
// it back.
TEST(Utf8, TellsWellFormedTextFromTheRest) {
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_TRUE(is_valid_utf8("plain ASCII"));
  EXPECT_TRUE(is_valid_utf8("Дискриминант"));
  EXPECT_TRUE(is_valid_utf8("\xF4\x8F\xBF\xBF")); // U+10FFFF
  // U+FFFD is itself valid text, so finding that code point in decoded output does not prove the
  // input was broken; the well-formed flag does.
  EXPECT_TRUE(is_valid_utf8("\xEF\xBF\xBD"));
  EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));         // overlong
  EXPECT_FALSE(is_valid_utf8("\xE0\x80\xAF"));     // overlong
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));     // a surrogate
  EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80")); // above U+10FFFF
  EXPECT_FALSE(is_valid_utf8("\xD0"));             // cut short
  EXPECT_FALSE(is_valid_utf8("a\x80"));            // a lone continuation
  EXPECT_FALSE(is_valid_utf8("\xFF"));
}

TEST(Utf8, AnIllFormedSequenceTakesItsLongestPossibleStart) {
  // The length covers the bytes that could still begin a character. E2 82 could, so it takes 2;
  // after E0 the second byte must be A0 to BF, so E0 80 80 takes only the lead, 1. The literal
  // before "a" is split because a hex escape would otherwise swallow the a as another digit.
  const struct {
    std::string_view text;
    std::size_t length;
    const char *why;
  } rows[] = {
      {"\x80", 1, "a lone continuation"},
      {"\xC1\xBF", 1, "a lead byte no character has"},
      {"\xF5\x80", 1, "a lead byte above U+10FFFF"},
      {"\xE0\x80\x80", 1, "an overlong second byte"},
      {"\xED\xA0\x80", 1, "a surrogate's second byte"},
      {"\xF4\x90\x80\x80", 1, "above U+10FFFF in the second byte"},
      {"\xE2\x82", 2, "cut short after two of three"},
      {"\xE2\x82"
       "a",
       2, "two of three, then ASCII"},
      {"\xF0\x9F\x98", 3, "three of four"},
      {"\xD0", 1, "cut short after the lead"},
  };
  for (const auto &row : rows) {
    const DecodedChar d = decode_utf8(row.text);
    EXPECT_FALSE(d.well_formed) << row.why;
    EXPECT_EQ(d.code_point, kReplacementCharacter) << row.why;
    EXPECT_EQ(d.length, row.length) << row.why;
  }
  // Empty input gives length 0, so a loop that advances by the length must check for the end
  // itself.
  EXPECT_EQ(decode_utf8("").length, 0U);
  EXPECT_EQ(decode_utf16(u"").length, 0U);
}

TEST(Utf8, EncodesAndDecodesEveryLengthAtItsBounds) {
  // The first and last code point of each length, both ways, in UTF-8 and
  // UTF-16 alike.
  for (const char32_t cp :
       {0x0U, 0x7FU, 0x80U, 0x7FFU, 0x800U, 0xD7FFU, 0xE000U, 0xFFFFU, 0x10000U, 0x10FFFFU}) {
    // D7FF and E000 in the list are the neighbours of the surrogate range. The decoded length must
    // equal the encoded size, which shows that the decoder consumed the whole sequence.
    const Utf8Bytes bytes = encode_utf8(cp);
    const DecodedChar d = decode_utf8(bytes.view());
    EXPECT_TRUE(d.well_formed) << static_cast<std::uint32_t>(cp);
    EXPECT_EQ(d.code_point, cp);
    EXPECT_EQ(d.length, bytes.size);
    const Utf16Units units = encode_utf16(cp);
    const DecodedChar w = decode_utf16(units.view());
    EXPECT_TRUE(w.well_formed) << static_cast<std::uint32_t>(cp);
    EXPECT_EQ(w.code_point, cp);
    EXPECT_EQ(w.length, units.size);
    EXPECT_EQ(units.size, cp < 0x10000 ? 1U : 2U);
  }
  // The round trip would also pass if encoder and decoder agreed on a wrong size, so the UTF-8
  // sizes are fixed here as numbers, on both sides of the step from three bytes to four.
  EXPECT_EQ(encode_utf8(0x7FF).size, 2U);
  EXPECT_EQ(encode_utf8(0xFFFF).size, 3U);
  EXPECT_EQ(encode_utf8(0x10000).size, 4U);
  // What is no character encodes as U+FFFD.
  EXPECT_EQ(encode_utf8(0x110000).view(), "\xEF\xBF\xBD");
  // DFFF is the last surrogate, refused although it fits one unit.
  EXPECT_EQ(encode_utf16(0xDFFF).view(), u"\xFFFD");
}

TEST(Utf8, AnUnpairedSurrogateIsIllFormed) {
  // Only the first unit is taken, even when another follows, so the a after D800 is left to be
  // decoded on its own.
  const struct {
    std::u16string_view text;
    std::size_t length;
  } rows[] = {
      {u"\xDC00\xD800", 1}, // a low surrogate first
      {u"\xD800"
       u"a",
       1},                  // a high surrogate before a plain unit
      {u"\xD800\xD800", 1}, // two high surrogates
      {u"\xD800", 1},       // cut short
  };
  for (const auto &row : rows) {
    const DecodedChar d = decode_utf16(row.text);
    EXPECT_FALSE(d.well_formed);
    EXPECT_EQ(d.code_point, kReplacementCharacter);
    EXPECT_EQ(d.length, row.length);
  }
}

} // namespace
} // namespace quadsolve::test
