// SPDX-License-Identifier: MIT
#include "solve.h"
#include "text_to_float.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace quadsolve::test {
namespace {

// A GUI toolkit calls setlocale(LC_ALL, ""), after which strtod and printf
// use the user's decimal comma. The solver must not notice.
TEST(Locale, ConversionsIgnoreTheCLibraryLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // glibc's name, then the names of the C runtime on Windows.
  bool set = false;
  for (const char *name : {"ru_RU.UTF-8", "ru-RU", "Russian_Russia.1251"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      set = true;
      break;
    }
  }
  if (!set) {
    GTEST_FAIL() << "no Russian locale (on Linux, scripts/setup.sh generates ru_RU.UTF-8)";
  }
  // The locale really is in force: strtod stops at the period.
  EXPECT_EQ(std::strtod("1.5", nullptr), 1.0);
  EXPECT_EQ(text_to_float("1.5").value, 1.5);
  EXPECT_EQ(text_to_float("123456789012345678901234567890.5").value, 1.2345678901234568e29);
  EXPECT_EQ(try_solve("0.5", "-3", "4").text(),
            "Дискриминант равен 1.00\rКорни уравнения\rX1=4.00 X2=2.00");
  std::setlocale(LC_ALL, previous.c_str());
}

} // namespace
} // namespace quadsolve::test
