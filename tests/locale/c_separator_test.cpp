// SPDX-License-Identifier: MIT
// The separator that the C library's locales give, as a Linux build
// without Qt's locale data and the WASI build read it. A locale the
// system has not generated cannot be asked; the Russian one is generated
// by the set-up script.
#include "c_separator.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace quadsolve::test {
namespace {

bool generated(const char *name) {
  const locale_t locale = newlocale(LC_NUMERIC_MASK, name, nullptr);
  if (locale != nullptr) {
    freelocale(locale);
  }
  return locale != nullptr;
}

TEST(CSeparator, FollowsTheLocalesDecimalPoint) {
  EXPECT_EQ(decimal_separator_of_c_locale("C").utf8(), ".");
  EXPECT_EQ(decimal_separator_of_c_locale("C.UTF-8").utf8(), ".");
  // Not generated anywhere: the C locale's point, not a failure.
  EXPECT_EQ(decimal_separator_of_c_locale("xx_XX.UTF-8").utf8(), ".");
  if (!generated("ru_RU.UTF-8")) {
    GTEST_SKIP() << "ru_RU.UTF-8 is not generated here (scripts/setup.sh makes it)";
  }
  EXPECT_EQ(decimal_separator_of_c_locale("ru_RU.UTF-8").utf8(), ",");
}

TEST(CSeparator, TheEnvironmentsLocaleIsLcAllThenLcNumericThenLang) {
  if (!generated("ru_RU.UTF-8")) {
    GTEST_SKIP() << "ru_RU.UTF-8 is not generated here (scripts/setup.sh makes it)";
  }
  const struct {
    const char *lc_all;
    const char *lc_numeric;
    const char *lang;
    const char *separator;
  } rows[] = {
      {"ru_RU.UTF-8", "C", "C", ","},           // LC_ALL over the others
      {"C", "ru_RU.UTF-8", "ru_RU.UTF-8", "."}, // even when it is C
      {"", "ru_RU.UTF-8", "C", ","},            // LC_NUMERIC over LANG
      {"", "", "ru_RU.UTF-8", ","},             // LANG when neither is set
      {"", "C", "ru_RU.UTF-8", "."},
  };
  for (const auto &row : rows) {
    ::setenv("LC_ALL", row.lc_all, 1);
    ::setenv("LC_NUMERIC", row.lc_numeric, 1);
    ::setenv("LANG", row.lang, 1);
    EXPECT_EQ(decimal_separator_of_c_locale("").utf8(), row.separator)
        << row.lc_all << " / " << row.lc_numeric << " / " << row.lang;
  }
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_NUMERIC");
  ::unsetenv("LANG");
}

} // namespace
} // namespace quadsolve::test
