// SPDX-License-Identifier: MIT
#include "failure.h"
#include "throwing_solve.h"

#include <gtest/gtest.h>

#include <string>

namespace quadsolve::shell::test {
namespace {

// Catching by the base class Failure lets one loop check the name and text of all six kinds. The
// concrete types need the separate checks after it.
TEST(Failure, RaisesTheKindThatTheFaultNames) {
  for (const Fault fault : {Fault::InvalidA, Fault::InvalidB, Fault::InvalidC, Fault::Overflow,
                            Fault::InvalidOp, Fault::ZeroDivide}) {
    const MessageParts message = fault_message(fault, "t");
    try {
      raise_fault(fault, message);
      // Reached only if raise_fault returns. Without this line a fault that throws nothing would
      // pass unnoticed; being non-fatal, it lets the loop go on to the next fault.
      ADD_FAILURE() << fault_kind_name(fault) << ": nothing was thrown";
    } catch (const Failure &f) {
      EXPECT_EQ(f.kind_name(), fault_kind_name(fault));
      EXPECT_EQ(f.message(), message.str());
      EXPECT_STREQ(f.what(), message.str().c_str());
    }
  }
  // The message is empty because only the type counts here.
  EXPECT_THROW(raise_fault(Fault::InvalidC, {}), EConvertError);
  EXPECT_THROW(raise_fault(Fault::Overflow, {}), EOverflow);
  EXPECT_THROW(raise_fault(Fault::InvalidOp, {}), EInvalidOp);
  EXPECT_THROW(raise_fault(Fault::ZeroDivide, {}), EZeroDivide);
}

TEST(ThrowingSolve, RaisesTheKindWithItsMessage) {
  EXPECT_EQ(solve("1", "-3", "2"), "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00");
  // Flattens the outcome into "kind: message", so one comparison covers both. A call that throws
  // nothing yields "no failure" and shows up as a mismatch.
  const auto failure_of = [](const char *a, const char *b, const char *c) -> std::string {
    try {
      solve(a, b, c);
    } catch (const Failure &f) {
      return std::string(f.kind_name()) + ": " + f.what();
    }
    return "no failure";
  };
  EXPECT_EQ(failure_of("x", "1", "1"), "EConvertError: 'x' is not a valid floating point value");
  // Same kind as for a bad first coefficient, but the text for the third says integer.
  EXPECT_EQ(failure_of("1", "1", "x"), "EConvertError: 'x' is not a valid integer value");
  EXPECT_EQ(failure_of("1E400", "1", "1"), "EOverflow: Floating point overflow");
  // With a = 0 the root formula divides by 2a = 0: here 0/0, an invalid operation.
  EXPECT_EQ(failure_of("0", "0", "0"), "EInvalidOp: Invalid floating point operation");
  // Here b = -1 gives D = 1 and a numerator of 1 + 1 = 2, so 2/0 is a division by zero.
  EXPECT_EQ(failure_of("0", "-1", "0"), "EZeroDivide: Floating point division by zero");
  EXPECT_THROW(solve("0", "-1", "0"), EZeroDivide);
}

TEST(ThrowingSolve, HeaderExamples) {
  EXPECT_EQ(solve("1", "-3", "2"), "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00");
  try {
    solve("abc", "", "");
    ADD_FAILURE() << "nothing was thrown";
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
  }
  try {
    // D = 1 and -b + 1 = 0, so this is 0/0 again, although b and c are not zero.
    solve("0", "1", "1");
    ADD_FAILURE() << "nothing was thrown";
  } catch (const EInvalidOp &e) {
    EXPECT_STREQ(e.what(), "Invalid floating point operation");
  }
  try {
    raise_fault(Fault::InvalidC, fault_message(Fault::InvalidC, "x"));
    ADD_FAILURE() << "nothing was thrown";
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
  }
}

} // namespace
} // namespace quadsolve::shell::test
