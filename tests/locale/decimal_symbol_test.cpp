// SPDX-License-Identifier: MIT
// The rule for a decimal symbol as Windows' regional settings give it.
#include "decimal_symbol.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quadsolve::test {
namespace {

TEST(DecimalSymbol, TakesTheFirstUnitWhenItCanServe) {
  const struct {
    std::u16string_view symbol;
    std::string_view separator;
  } rows[] = {
      {u".", "."},
      {u",", ","},
      {u"\u066B", "\u066B"},                    // Arabic decimal separator, two bytes of UTF-8
      {u"\u2396", "\u2396"},                    // three bytes of UTF-8
      {u",.", ","},                             // the first of several characters
      {u"", "."},                               // nothing given
      {u"5", "."},                              // a digit
      {u"\u0663", "."},                         // an Arabic-Indic digit
      {u" ", "."},                              // a blank
      {u"\u00A0", "."},                         // a no-break space
      {u"e", "."},                              // would read as an exponent
      {u"-", "."},                              // a sign
      {u"\U0001F600", "."},                     // two units: a surrogate pair
      {std::u16string_view(u"\xDC00", 1), "."}, // a lone low surrogate
  };
  for (const auto &row : rows) {
    EXPECT_EQ(separator_from_decimal_symbol(row.symbol).utf8(), row.separator)
        << "symbol of " << row.symbol.size() << " units";
  }
}

} // namespace
} // namespace quadsolve::test
