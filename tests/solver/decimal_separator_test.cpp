// SPDX-License-Identifier: MIT
#include "decimal_separator.h"

#include <gtest/gtest.h>

namespace quadsolve::test {
namespace {

// Fixes which UTF-8 strings may serve as a decimal separator. from_utf8 returns an empty optional
// for a refusal, and otherwise a separator whose utf8() gives back the same bytes; one built
// without arguments is the period. Accepted characters run from one to four bytes, so the rule
// counts characters and not bytes.
TEST(DecimalSeparator, AcceptsOneCharacterThatCannotBePartOfANumber) {
  // The superscript two passes although it looks like a digit: Unicode does not class it as a
  // decimal digit, unlike the digits refused in the next test.
  for (const char *good : {".", ",", "/", "'", "_", "\u00B7", "\u066B", "\u066C", "\u00B2",
                           "\u2396", "\u02D9", "\U00010100", "\xF0\x9F\x98\x80"}) {
    const auto sep = DecimalSeparator::from_utf8(good);
    // ASSERT stops the test here, since the next line dereferences sep and an empty optional has
    // no value to read.
    ASSERT_TRUE(sep.has_value()) << good;
    EXPECT_EQ(sep->utf8(), good);
  }
  EXPECT_EQ(DecimalSeparator().utf8(), ".");
}

// The last three rows fail on their encoding. 0xD9 opens a two-byte sequence that never gets its
// second byte. 0xC0 0xAE would decode to 0x2E, the period, which is accepted in its one-byte form
// but not in this longer one. 0xED 0xA0 0x80 would decode to U+D800, a surrogate, which UTF-8 does
// not allow.
TEST(DecimalSeparator, RefusesWhatAReaderWouldTakeForPartOfANumberOrCouldNotSee) {
  const struct {
    const char *text;
    const char *why;
  } rows[] = {
      {"", "no character"},
      {"..", "two characters"},
      {",,", "two characters"},
      {"0", "ASCII digit"},
      {"9", "ASCII digit"},
      {"+", "sign"},
      {"-", "sign"},
      {"e", "exponent"},
      {"E", "exponent"},
      {"$", "hexadecimal prefix"},
      {"x", "hexadecimal prefix"},
      {"X", "hexadecimal prefix"},
      {"\u0663", "ARABIC-INDIC DIGIT THREE"},
      {"\u06F5", "EXTENDED ARABIC-INDIC DIGIT FIVE"},
      {"\u0966", "DEVANAGARI DIGIT ZERO"},
      {"\uFF11", "FULLWIDTH DIGIT ONE"},
      {"\U0001D7CE", "MATHEMATICAL BOLD DIGIT ZERO (four bytes)"},
      {"\t", "tab"},
      {"\n", "line feed"},
      {"\x01", "C0 control"},
      {"\x7F", "DEL"},
      {"\u0085", "NEXT LINE (C1)"},
      {"\u009F", "APPLICATION PROGRAM COMMAND (C1)"},
      {" ", "blank"},
      {"\u00A0", "NO-BREAK SPACE"},
      {"\u1680", "OGHAM SPACE MARK"},
      {"\u2009", "THIN SPACE"},
      {"\u202F", "NARROW NO-BREAK SPACE"},
      {"\u3000", "IDEOGRAPHIC SPACE"},
      {"\u2028", "LINE SEPARATOR"},
      {"\u2029", "PARAGRAPH SEPARATOR"},
      // Marks that join the digit before them, of each kind.
      {"\u0301", "COMBINING ACUTE ACCENT (Mn)"},
      {"\u0903", "DEVANAGARI SIGN VISARGA (Mc)"},
      {"\u20DD", "COMBINING ENCLOSING CIRCLE (Me)"},
      {"\uFE0F", "VARIATION SELECTOR-16 (Mn)"},
      {"\U000E0100", "VARIATION SELECTOR-17 (Mn, four bytes)"},
      // Format characters, which show nothing.
      {"\u200B", "ZERO WIDTH SPACE"},
      {"\u180E", "MONGOLIAN VOWEL SEPARATOR (a format character since Unicode 6.3)"},
      {"\uFEFF", "ZERO WIDTH NO-BREAK SPACE (byte-order mark)"},
      {"\u00AD", "SOFT HYPHEN"},
      {"\u200D", "ZERO WIDTH JOINER"},
      {"\u2066", "LEFT-TO-RIGHT ISOLATE"},
      {"\U000E0001", "LANGUAGE TAG (four bytes)"},
      {"\xD9", "cut short"},
      {"\xC0\xAE", "overlong"},
      {"\xED\xA0\x80", "surrogate"},
  };
  for (const auto &row : rows) {
    EXPECT_FALSE(DecimalSeparator::from_utf8(row.text).has_value()) << row.why;
  }
}

} // namespace
} // namespace quadsolve::test
