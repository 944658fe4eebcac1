// SPDX-License-Identifier: MIT
#include "failure.h"
#include "text_to_int.h"

#include <gtest/gtest.h>

#include <string>

namespace quadsolve::test {
namespace {

struct Row {
  std::string text;
  std::int32_t value;
};

TEST(TextToInt, ReadsDecimalAndHexadecimal) {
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
    const auto v = read_int(row.text);
    ASSERT_TRUE(v.has_value()) << row.text;
    EXPECT_EQ(*v, row.value) << row.text;
  }
}

TEST(TextToInt, RejectsEverythingElse) {
  for (const char *text : {"12 ", "",           "  ",         "-",           "+",
                           "1 2", "1.5",        "1e3",        "$",           "0x",
                           "x",   "$100000000", "2147483648", "-2147483649", "99999999999999999999",
                           "- 5", "$ FF",       "0x$1",       "$G",          "00x5",
                           "--1", "\t1",        "1\r",        "$-1",         "\xD0\x96"}) {
    EXPECT_FALSE(read_int(text).has_value()) << text;
  }
}

TEST(TextToInt, RaisesWithTheTextAsTyped) {
  for (const char *text : {"12 ", "", "it's"}) {
    try {
      text_to_int(text);
      FAIL() << text;
    } catch (const EConvertError &e) {
      EXPECT_EQ(e.message(), "'" + std::string(text) + "' is not a valid integer value");
      EXPECT_EQ(e.kind_name(), "EConvertError");
    }
  }
}

} // namespace
} // namespace quadsolve::test
