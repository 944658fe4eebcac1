// SPDX-License-Identifier: MIT
// The title rule itself, with a lower-casing of its own for the letters
// the cases use: both front-ends put their toolkit's in its place.
#include "title_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace quadsolve::shell::test {
namespace {

std::u16string lower(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t &u : out) {
    if ((u >= u'A' && u <= u'Z') || (u >= u'\u0410' && u <= u'\u042F')) {
      u = static_cast<char16_t>(u + 0x20);
    }
  }
  return out;
}

TEST(TitleRule, NameAfterTheLastSeparatorCutAtTheFirstDotLowerCased) {
  const std::u16string long_name = u"A" + std::u16string(300, u'B');
  // A surrogate pair that the 255-unit limit would cut in half.
  const std::u16string pair_at_limit = u"A" + std::u16string(253, u'b') + u"\U0001D400" + u"cc";
  const struct {
    std::u16string path;
    std::u16string title;
  } rows[] = {
      {u"C:\\Apps\\SOLVER.EXE", u"Solver"},
      {u"C:\\Apps\\QuadEq.exe", u"Quadeq"},
      {u"C:\\Apps\\my.solver.exe", u"my"},
      {u"/usr/bin/quadsolve", u"quadsolve"},
      {u"C:/mixed\\dir/Tool.exe", u"Tool"},
      {u"D:\\РЕШАТЕЛЬ.EXE", u"Решатель"},
      {u"\\x\\aBC.exe", u"abc"},
      {u"\\x\\.hidden", u""},
      {u"", u""},
      {u"\\x\\\U0001D400BC.exe", u"\U0001D400bc"}, // the first character, a pair, kept
      {long_name, u"A" + std::u16string(254, u'b')},
      {pair_at_limit, u"A" + std::u16string(253, u'b')},
  };
  for (const auto &row : rows) {
    EXPECT_TRUE(title_from_path(row.path, lower) == row.title) << row.path.size() << " units";
  }
}

} // namespace
} // namespace quadsolve::shell::test
