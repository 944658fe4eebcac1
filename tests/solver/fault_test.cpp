// SPDX-License-Identifier: MIT
#include "fault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace quadsolve::test {
namespace {

// The last byte decides, compared as unsigned with "." (0x2E): "?" (0x3F) gets a period, "!"
// (0x21) and ")" (0x29) do not, and an empty message stays empty. Read as signed, the final byte
// of the Russian row would be negative and the period would be lost.
TEST(ReportText, AppendsAPeriodAfterBytesAboveThePeriod) {
  const struct {
    const char *message;
    const char *shown;
  } rows[] = {
      {"Floating point overflow", "Floating point overflow."},
      {"'' is not a valid integer value", "'' is not a valid integer value."},
      {"Done.", "Done."},
      {"", ""},
      {"Why?", "Why?."},
      {"a:", "a:."},
      {"a;", "a;."},
      {"x9", "x9."},
      {"Stop!", "Stop!"},
      {"(a)", "(a)"},
      {"trailing ", "trailing "},
      {"a,", "a,"},
      {"a-", "a-"},
      {"it'", "it'"},
      {"a/", "a/."},         // "/" is just above "."
      {"Ошибка", "Ошибка."}, // the last byte of a UTF-8 letter is >= 128
  };
  for (const auto &row : rows) {
    EXPECT_EQ(report_text(row.message), row.shown) << row.message;
    // The expected flag comes from the row itself: the two texts differ exactly when a period was
    // added. The string_view makes this a comparison of characters, not of pointers.
    EXPECT_EQ(report_takes_period(row.message), std::string_view(row.shown) != row.message)
        << row.message;
  }
}

TEST(Fault, EachKindHasItsNameAndMessage) {
  const struct {
    Fault fault;
    const char *kind;
    const char *message;
  } rows[] = {
      {Fault::InvalidA, "EConvertError", "'t' is not a valid floating point value"},
      {Fault::InvalidB, "EConvertError", "'t' is not a valid integer value"},
      {Fault::InvalidC, "EConvertError", "'t' is not a valid integer value"},
      {Fault::Overflow, "EOverflow", "Floating point overflow"},
      {Fault::InvalidOp, "EInvalidOp", "Invalid floating point operation"},
      {Fault::ZeroDivide, "EZeroDivide", "Floating point division by zero"},
      {Fault::None, "", ""},
  };
  for (const auto &row : rows) {
    EXPECT_EQ(fault_kind_name(row.fault), row.kind);
    // The "t" passed in shows up only in the three conversion messages; the other rows pin that it
    // is ignored.
    EXPECT_EQ(fault_message(row.fault, "t").str(), row.message);
  }
}

TEST(Fault, TheKindsAreListedOnceEachWithANameOfTheirOwn) {
  EXPECT_EQ(fault_kind(Fault::InvalidB), FaultKind::ConvertError);
  EXPECT_EQ(fault_kind(Fault::Overflow), FaultKind::Overflow);
  EXPECT_EQ(fault_kind(Fault::None), FaultKind::None);
  std::vector<std::string_view> names;
  for (const FaultKind kind : kFaultKinds) {
    EXPECT_NE(kind, FaultKind::None);
    names.push_back(fault_kind_name(kind));
  }
  // adjacent_find sees only equal neighbours, so the names must be sorted first for a duplicate to
  // be found.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  // An empty name would sort to the front, so this check rules that out too.
  EXPECT_EQ(names.front().substr(0, 1), "E");
  // Every fault's kind is one of them.
  for (const Fault fault : {Fault::InvalidA, Fault::InvalidB, Fault::InvalidC, Fault::Overflow,
                            Fault::InvalidOp, Fault::ZeroDivide}) {
    EXPECT_NE(std::find(kFaultKinds.begin(), kFaultKinds.end(), fault_kind(fault)),
              kFaultKinds.end());
  }
}

} // namespace
} // namespace quadsolve::test
