// SPDX-License-Identifier: MIT
#include "fault.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quadsolve::test {
namespace {

// Pins the wording of faults and the rule that closes a message with a period. The rule looks at
// the last byte: one above 0x2E, the period's own code, gets a period, so "/" (0x2F) does and "-"
// (0x2D) does not. An empty message stays empty.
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
    // The predicate must be true exactly where report_text changed the message. Wrapping shown in
    // a string_view makes this compare characters instead of pointers.
    EXPECT_EQ(report_takes_period(row.message), std::string_view(row.shown) != row.message)
        << row.message;
  }
}

// The text passed to fault_message is quoted in the three conversion faults and does not appear in
// the others. Fault::None gives an empty name and an empty message.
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
    EXPECT_EQ(fault_message(row.fault, "t").str(), row.message);
  }
}

} // namespace
} // namespace quadsolve::test
