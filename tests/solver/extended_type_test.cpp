// SPDX-License-Identifier: MIT
// The build picks its extended type by itself: the x87 unit's long double
// on an x86 processor (unless the build asks for the portable type), the
// portable type everywhere else. The expectation comes from the target
// processor the build names, not from the check the solver makes.
#include "extended.h"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>
#include <type_traits>

namespace quadsolve::test {
namespace {

#ifdef __SIZEOF_INT128__
constexpr bool kCompilerHasInt128 = true;
#else
constexpr bool kCompilerHasInt128 = false;
#endif

TEST(ExtendedType, IsTheOneTheTargetProcessorCallsFor) {
  constexpr std::string_view expected = QUADSOLVE_TEST_EXPECTED_EXTENDED;
  const std::string_view used = std::is_same_v<Extended, SoftExtended> ? "soft" : "native";
  EXPECT_EQ(used, expected) << "target processor " << QUADSOLVE_TEST_TARGET_PROCESSOR;
}

TEST(ExtendedType, LongDoubleIsWhatTheChoiceAssumes) {
  constexpr std::string_view processor = QUADSOLVE_TEST_TARGET_PROCESSOR;
  const int digits = std::numeric_limits<long double>::digits;
  if (processor == "aarch64") {
    // binary128: a long double here would not be the 80-bit format.
    EXPECT_EQ(digits, 113);
  } else if (processor == "arm") {
    // 32-bit ARM: long double is a plain double, and without a 128-bit
    // integer the portable type runs on its 32-bit halves.
    EXPECT_EQ(digits, std::numeric_limits<double>::digits);
    EXPECT_FALSE(kCompilerHasInt128);
  } else if (QUADSOLVE_HAVE_NATIVE_EXTENDED) {
    EXPECT_EQ(digits, 64);
  } else {
    GTEST_SKIP() << "no x87 long double on " << processor << " (" << digits << " digits)";
  }
}

} // namespace
} // namespace quadsolve::test
