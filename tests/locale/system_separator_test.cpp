// SPDX-License-Identifier: MIT
// The separator that a locale gives, from Qt's own locale data: none of
// these needs a locale generated on the system.
#include "solve.h"
#include "system_separator.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <string_view>

namespace quadsolve::test {
namespace {

TEST(SystemSeparator, FollowsTheLocalesDecimalPoint) {
  const struct {
    QLocale locale;
    std::string_view separator;
  } rows[] = {
      {QLocale::c(), "."},
      {QLocale(QLocale::English, QLocale::UnitedStates), "."},
      {QLocale(QLocale::German, QLocale::Germany), ","},
      {QLocale(QLocale::Russian, QLocale::Russia), ","},
      {QLocale(QLocale::Arabic, QLocale::Egypt), "\u066B"},
      {QLocale(QLocale::Persian, QLocale::Iran), "\u066B"},
  };
  for (const auto &row : rows) {
    EXPECT_EQ(decimal_separator_of(row.locale).utf8(), row.separator)
        << row.locale.name().toStdString();
  }
}

TEST(SystemSeparator, AnArabicLocaleReadsAndShowsItsOwnSeparator) {
  // A user of an Arabic locale types 2٫5, not 2.5, and reads the same back.
  const DecimalSeparator sep = decimal_separator_of(QLocale(QLocale::Arabic, QLocale::Egypt));
  EXPECT_EQ(try_solve("0\u066B5", "-3", "4", sep).text(),
            "Дискриминант равен 1\u066B00\rКорни уравнения\rX1=4\u066B00 X2=2\u066B00");
  EXPECT_EQ(try_solve("0.5", "-3", "4", sep).fault(), Fault::InvalidA);
}

} // namespace
} // namespace quadsolve::test
