// SPDX-License-Identifier: MIT
#include "extended_types.h"
#include "solve_impl.h"

#include <cfloat>
#include <cmath>
#include <string>

namespace quadsolve::test {
namespace {

template <class Ext> class Solve : public ::testing::Test {
protected:
  // The result text, or the fault's kind and message, as one string.
  static std::string run(std::string_view a, std::string_view b, std::string_view c,
                         DecimalSeparator s = {}) {
    ResultText out;
    const Fault f = solve_into<Ext>(out, a, b, c, s);
    if (f == Fault::None) {
      return std::string(out.view());
    }
    return std::string(fault_kind_name(f)) + ": " +
           fault_message(f, fault_subject(f, a, b, c)).str();
  }
};
TYPED_TEST_SUITE(Solve, ExtendedTypes, ExtendedTypeNames);

struct Case {
  const char *a;
  const char *b;
  const char *c;
  const char *expected;
};

TYPED_TEST(Solve, ComposesTheThreeResultTexts) {
  const Case cases[] = {
      {"1", "-3", "2", "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00"},
      {"1", "2", "1", "Дискриминант равен 0.00\rКорень уравнения \rX=-1.00"},
      {"1", "0", "1", "Дискриминант равен -4.00\rКорней нет"},
      {"-1", "0", "0", "Дискриминант равен 0.00\rКорень уравнения \rX=0.00"},
      {"-1", "3", "4", "Дискриминант равен 25.00\rКорни уравнения\rX1=-1.00 X2=4.00"},
      {"2", "1000", "1", "Дискриминант равен 1E06\rКорни уравнения\rX1=0.00 X2=-500.00"},
      {"1", "150", "100", "Дискриминант равен 2.21E04\rКорни уравнения\rX1=-0.67 X2=-149.30"},
      {"1", "-20000", "1", "Дискриминант равен 4E08\rКорни уравнения\rX1=2E04 X2=0.00"},
      {" 1 ", "$FF", "0x0", "Дискриминант равен 6.503E04\rКорни уравнения\rX1=0.00 X2=-255.00"},
      {"1", "-2147483648", "-2147483648",
       "Дискриминант равен 4.612E18\rКорни уравнения\rX1=2.147E09 X2=-1.00"},
      {"1E-300", "1", "1", "Дискриминант равен 1.00\rКорни уравнения\rX1=0.00 X2=-1E300"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(this->run(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
  }
}

TYPED_TEST(Solve, EvaluatesInExtendedPrecision) {
  // 4*0.1*10 is 4 + 2^-52 in 64 bits (a double would round it to 4), so D
  // is -2^-52: no roots, where double arithmetic would find one.
  EXPECT_EQ(this->run("0.1", "2", "10"), "Дискриминант равен 0.00\rКорней нет");
  Solution s;
  ASSERT_EQ(compute_solution<TypeParam>(0.1, 2, 10, s), Fault::None);
  EXPECT_EQ(s.d, -0x1p-52);
  // Products and a difference of far-apart magnitudes, correctly rounded.
  ASSERT_EQ(compute_solution<TypeParam>(-0x1.18fe9f28e5bdap+91, -696727068, -1325978270, s),
            Fault::None);
  EXPECT_EQ(s.d, -0x1.5b0109038f89fp+123);
}

TYPED_TEST(Solve, FailsAtTheFirstFailingStep) {
  const Case cases[] = {
      {"abc", "x", "y", "EConvertError: 'abc' is not a valid floating point value"},
      {"1E400", "x", "y", "EOverflow: Floating point overflow"},
      {"1", "12 ", "y", "EConvertError: '12 ' is not a valid integer value"},
      {"1", "", "", "EConvertError: '' is not a valid integer value"},
      {"1", "1", "it's", "EConvertError: 'it's' is not a valid integer value"},
      {"  1,5 ", "1", "1", "EConvertError: '  1,5 ' is not a valid floating point value"},
      // a = 0 always fails at the first division.
      {"0", "0", "5", "EInvalidOp: Invalid floating point operation"},
      {".", "3", "5", "EInvalidOp: Invalid floating point operation"},
      {"-0", "94906265", "1", "EInvalidOp: Invalid floating point operation"},
      // b^2 is no longer exact in a double: sqrt(D) - b is not zero.
      {"-0", "2147483647", "1", "EZeroDivide: Floating point division by zero"},
      {"0", "-3", "5", "EZeroDivide: Floating point division by zero"},
      {"1E-400", "-1", "0", "EZeroDivide: Floating point division by zero"},
      // D beyond the double range when stored.
      {"1E308", "0", "1", "EOverflow: Floating point overflow"},
      // x1 beyond the double range.
      {"4.9406564584124654E-324", "-1", "0", "EOverflow: Floating point overflow"},
      // x1 fits, x2 does not.
      {"4.9406564584124654E-324", "1", "0", "EOverflow: Floating point overflow"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(this->run(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
  }
}

TYPED_TEST(Solve, ReadsAndRendersWithTheSeparator) {
  EXPECT_EQ(this->run("0,5", "-3", "4", sep(",")),
            "Дискриминант равен 1,00\rКорни уравнения\rX1=4,00 X2=2,00");
  EXPECT_EQ(this->run("0.5", "-3", "4", sep(",")),
            "EConvertError: '0.5' is not a valid floating point value");
}

TEST(TrySolve, GivesTheTextOrTheFaultWithItsReport) {
  const SolveResult solved = try_solve("1", "-3", "2");
  EXPECT_TRUE(solved.ok());
  EXPECT_EQ(solved.text(), "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00");
  EXPECT_EQ(solved.kind_name(), "");
  EXPECT_EQ(solved.message().str(), "");
  // Each conversion fault names its coefficient and quotes the caller's
  // own text, not a copy of it.
  const std::string a = "1";
  const std::string b = "0x";
  const std::string c = "1.0";
  const SolveResult bad_b = try_solve(a, b, c);
  EXPECT_EQ(bad_b.fault(), Fault::InvalidB);
  EXPECT_EQ(bad_b.message().quoted.data(), b.data());
  EXPECT_EQ(bad_b.text(), "");
  const SolveResult bad_c = try_solve(a, "7", c);
  EXPECT_EQ(bad_c.fault(), Fault::InvalidC);
  EXPECT_EQ(bad_c.kind_name(), "EConvertError");
  EXPECT_EQ(bad_c.message().quoted.data(), c.data());
  EXPECT_EQ(bad_c.message().str(), "'1.0' is not a valid integer value");
  const SolveResult overflow = try_solve("1E308", "0", "1");
  EXPECT_EQ(overflow.fault(), Fault::Overflow);
  EXPECT_EQ(overflow.kind_name(), "EOverflow");
  EXPECT_EQ(overflow.message().quoted, "");
  // The separator reads a and renders the numbers.
  EXPECT_EQ(try_solve("0,5", "-3", "4", sep(",")).text(),
            "Дискриминант равен 1,00\rКорни уравнения\rX1=4,00 X2=2,00");
}

} // namespace
} // namespace quadsolve::test
