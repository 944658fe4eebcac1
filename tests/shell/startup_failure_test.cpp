// SPDX-License-Identifier: MIT
#include "startup_failure.h"

#include <gtest/gtest.h>

namespace quadsolve::shell {
namespace {

TEST(StartupFailure, HeaderExample) {
  EXPECT_EQ(application_error_text("EOutOfResources", "quadsolve.exe", 0x401A2C,
                                   "Cannot create window", 4),
            "Exception EOutOfResources in module quadsolve.exe at 00401A2C.\r\n"
            "Cannot create window.\r\n");
}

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

TEST(StartupFailure, MessageTakesThePeriodRule) {
  EXPECT_EQ(application_error_text("E", "m", 1, "", 4),
            "Exception E in module m at 00000001.\r\n\r\n");
  EXPECT_EQ(application_error_text("E", "m", 1, "Done.", 4),
            "Exception E in module m at 00000001.\r\nDone.\r\n");
  EXPECT_EQ(application_error_text("E", "m", 1, "Нет памяти", 4),
            "Exception E in module m at 00000001.\r\nНет памяти.\r\n");
}

} // namespace
} // namespace quadsolve::shell
