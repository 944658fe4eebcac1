// SPDX-License-Identifier: MIT
#include "text_to_int.h"

#include <gtest/gtest.h>

#include <string>

namespace quadsolve::test {
namespace {

// Checks text_to_int from text to fault and value, and on to the message a fault yields. Each row
// pairs an accepted text with its 32-bit result; refused texts are read once per coefficient,
// since the coefficient passed in decides which fault comes back.
struct Row {
  std::string text;
  std::int32_t value;
};

TEST(TextToInt, ReadsDecimalAndHexadecimal) {
  // Hexadecimal digits give a 32-bit pattern, and a minus then negates it with wraparound:
  // $FFFFFFFF is -1, so -$FFFFFFFF is 1, while -$80000000 stays at the minimum. Decimal has no
  // such wrap. The minimum is written as a subtraction because 2147483648 alone does not fit a
  // 32-bit int.
  const Row rows[] = {
      {" 12", 12},
      {"+12", 12},
      {"012", 12},
      {"   -7", -7},
      {"0", 0},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"0000000000000000000042", 42},
      {"$FF", 255},
      {"0x00FF", 255},
      {"xff", 255},
      {"XfF", 255},
      {"0XAbC", 0xABC},
      {"+$10", 16},
      {"-$10", -16},
      {"$80000000", -2147483647 - 1},
      {"-$80000000", -2147483647 - 1},
      {"$FFFFFFFF", -1},
      {"-$FFFFFFFF", 1},
      {"$00000000000FFFFFFFF", -1},
      {"$0", 0},
  };
  for (const Row &row : rows) {
    const IntReading r = text_to_int(row.text, IntCoefficient::B);
    // ASSERT ends the test at the first refused row, so a value is compared only after a
    // successful reading.
    ASSERT_EQ(r.fault, Fault::None) << row.text;
    EXPECT_EQ(r.value, row.value) << row.text;
  }
}

TEST(TextToInt, RejectsEverythingElse) {
  // Blanks are accepted in front only, so "12 " fails where " 12" passes. The decimal bounds are
  // tried one past each end, and $100000000 needs a 33rd bit; leading zeros alone never cause a
  // refusal.
  for (const char *text : {"12 ", "",           "  ",         "-",           "+",
                           "1 2", "1.5",        "1e3",        "$",           "0x",
                           "x",   "$100000000", "2147483648", "-2147483649", "99999999999999999999",
                           "- 5", "$ FF",       "0x$1",       "$G",          "00x5",
                           "--1", "\t1",        "1\r",        "$-1",         "\xD0\x96"}) {
    EXPECT_EQ(text_to_int(text, IntCoefficient::B).fault, Fault::InvalidB) << text;
    EXPECT_EQ(text_to_int(text, IntCoefficient::C).fault, Fault::InvalidC) << text;
  }
}

TEST(TextToInt, AFailureNamesItsCoefficientAndQuotesTheTextAsTyped) {
  // b and c share the message; the fault tells them apart, in what the
  // solve returns and in the page module's fault number.
  for (const char *text : {"12 ", "", "it's"}) {
    const IntReading b = text_to_int(text, IntCoefficient::B);
    const IntReading c = text_to_int(text, IntCoefficient::C);
    EXPECT_EQ(b.fault, Fault::InvalidB) << text;
    EXPECT_EQ(c.fault, Fault::InvalidC) << text;
    // The text goes between the quotes unescaped: it's gives 'it's', and an empty text gives ''.
    std::string message = "'";
    message.append(text).append("' is not a valid integer value");
    EXPECT_EQ(fault_message(b.fault, text).str(), message);
    EXPECT_EQ(fault_message(c.fault, text).str(), message);
    EXPECT_EQ(fault_kind_name(c.fault), "EConvertError");
  }
}

} // namespace
} // namespace quadsolve::test
