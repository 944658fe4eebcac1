// SPDX-License-Identifier: MIT
#include "wide_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quadsolve::test {
namespace {

// The header's examples.
TEST(WideText, ConvertsAsTheHeaderSays) {
  EXPECT_EQ(utf8_from_wide(L"Корень"), "Корень");
  EXPECT_EQ(utf8_from_wide(L"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(utf8_from_wide(L"a\xD83D"
                           L"b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(wide_from_utf8("\xF0\x9F\x98\x80"), L"\xD83D\xDE00");
  EXPECT_EQ(wide_from_utf8("a\xE2\x82"), L"a\xFFFD");
  EXPECT_EQ(utf8_from_wide(L""), "");
  EXPECT_EQ(wide_from_utf8(""), L"");
}

TEST(WideText, KeepsEveryWellFormedTextAsItIs) {
  using namespace std::string_view_literals;
  for (const std::string_view text :
       {"Решение квадратного уравнения"sv, "Дискриминант равен -3,00"sv, "x1 = 2\nx2 = 1"sv,
        "\xEF\xBF\xBD"sv, "\xF4\x8F\xBF\xBF"sv, "a\0b"sv}) {
    EXPECT_EQ(utf8_from_wide(wide_from_utf8(text)), text);
  }
}

// A surrogate written out in UTF-8 is no character: three U+FFFD, one for
// each byte, as the solver's codec reads it, and never a surrogate in the
// wide text, which Windows would take for half a pair.
TEST(WideText, NeverHandsWindowsASurrogateFromUtf8) {
  EXPECT_EQ(wide_from_utf8("\xED\xA0\xBD"), L"\xFFFD\xFFFD\xFFFD");
  EXPECT_EQ(utf8_from_wide(L"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
} // namespace quadsolve::test
