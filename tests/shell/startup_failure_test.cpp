// SPDX-License-Identifier: MIT
#include "startup_failure.h"

#include "failure.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quadsolve::shell::test {
namespace {

// Pins the exact text of the startup error report, line ends included. application_error_text is
// given the parts of the report directly, while startup_failure runs a step and yields either
// nothing or the report for what the step threw. The cases pass the address and pointer width in,
// so the expected text does not vary with where the code was loaded.
TEST(StartupFailure, HeaderExample) {
  EXPECT_EQ(application_error_text("EOutOfResources", "quadsolve.exe", 0x401A2C,
                                   "Cannot create window", 4),
            "Exception EOutOfResources in module quadsolve.exe at 00401A2C.\r\n"
            "Cannot create window.\r\n");
}

// The address takes two upper-case hex digits for each byte of the width, padded with zeros:
// 0x14000100 at 8 bytes gives 16 digits. The last row uses the build's own pointer size, since
// UINTPTR_MAX differs between 32 and 64 bits.
TEST(StartupFailure, AddressFillsThePointerWidth) {
  struct Case {
    std::uintptr_t address;
    std::size_t bytes;
    const char *hex;
  };
  const Case cases[] = {
      {0, 4, "00000000"},
      {0xDEADBEEF, 4, "DEADBEEF"},
      {0x14000100, 8, "0000000014000100"},
      {UINTPTR_MAX, sizeof(void *), sizeof(void *) == 8 ? "FFFFFFFFFFFFFFFF" : "FFFFFFFF"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(application_error_text("E", "m", c.address, "x.", c.bytes),
              std::string("Exception E in module m at ") + c.hex + ".\r\nx.\r\n")
        << c.hex;
  }
}

// A period is added only to a message that has text and does not already end in one. The empty
// message stays an empty line, and "Done." does not become "Done..".
TEST(StartupFailure, MessageTakesThePeriodRule) {
  EXPECT_EQ(application_error_text("E", "m", 1, "", 4),
            "Exception E in module m at 00000001.\r\n\r\n");
  EXPECT_EQ(application_error_text("E", "m", 1, "Done.", 4),
            "Exception E in module m at 00000001.\r\nDone.\r\n");
  EXPECT_EQ(application_error_text("E", "m", 1, "Нет памяти", 4),
            "Exception E in module m at 00000001.\r\nНет памяти.\r\n");
}

TEST(StartupFailure, StepHeaderExample) {
  EXPECT_EQ(startup_failure([] { throw std::runtime_error("No window"); }, "quadsolve", 0x1000, 4),
            "Exception std::runtime_error in module quadsolve at 00001000.\r\nNo window.\r\n");
}

// A step that returns gives nullopt, not an empty string. A thrown value that is no exception
// object, such as 42, has neither a type name nor a message to show, so fixed words stand in for
// both.
TEST(StartupFailure, StepNamesWhatItThrew) {
  struct Case {
    std::function<void()> step;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {[] {}, std::nullopt},
      {[] { throw EOverflow("Floating point overflow"); },
       "Exception EOverflow in module m at 00000010.\r\nFloating point overflow.\r\n"},
      {[] { throw std::bad_alloc(); },
       "Exception std::bad_alloc in module m at 00000010.\r\nstd::bad_alloc.\r\n"},
      {[] { throw 42; }, "Exception Exception in module m at 00000010.\r\nUnknown failure.\r\n"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(startup_failure(c.step, "m", 0x10, 4), c.text);
  }
}

} // namespace
} // namespace quadsolve::shell::test
