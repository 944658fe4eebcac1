// SPDX-License-Identifier: MIT
#include "decimal_separator.h"
#include "utf8.h"

#include <gtest/gtest.h>

namespace quadsolve::test {
namespace {

TEST(DecimalSeparator, AcceptsOneCharacterThatCannotBePartOfANumber) {
  for (const char *good : {".", ",", "/", "'", "_", "\u066B", "\u00B7", "\xF0\x9F\x98\x80"}) {
    const auto sep = DecimalSeparator::from_utf8(good);
    ASSERT_TRUE(sep.has_value()) << good;
    EXPECT_EQ(sep->utf8(), good);
  }
  for (const char *bad : {"", "..", "0", "9", "+", "-", "e", "E", "$", "x", "X", " ", "\t", "\n",
                          "\x7F", "\xD9", "\xC0\xAE", "\xED\xA0\x80", ",,"}) {
    EXPECT_FALSE(DecimalSeparator::from_utf8(bad).has_value()) << bad;
  }
  EXPECT_EQ(DecimalSeparator().utf8(), ".");
}

TEST(Utf8, TellsWellFormedTextFromTheRest) {
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_TRUE(is_valid_utf8("plain ASCII"));
  EXPECT_TRUE(is_valid_utf8("Дискриминант"));
  EXPECT_TRUE(is_valid_utf8("\xF4\x8F\xBF\xBF")); // U+10FFFF
  EXPECT_TRUE(is_valid_utf8("\xEF\xBF\xBD"));
  EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));         // overlong
  EXPECT_FALSE(is_valid_utf8("\xE0\x80\xAF"));     // overlong
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));     // a surrogate
  EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80")); // above U+10FFFF
  EXPECT_FALSE(is_valid_utf8("\xD0"));             // cut short
  EXPECT_FALSE(is_valid_utf8("a\x80"));            // a lone continuation
  EXPECT_FALSE(is_valid_utf8("\xFF"));
}

} // namespace
} // namespace quadsolve::test
