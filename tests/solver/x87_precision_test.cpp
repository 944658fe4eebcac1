// SPDX-License-Identifier: MIT
// Windows may start a thread with the x87 unit at 53-bit precision (the
// threads of CreateThread are); the solver must still compute with a 64-bit
// significand there, and give the thread its own setting back.
#include "solve.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace quadsolve::test {
namespace {

unsigned short control_word() {
  unsigned short cw = 0;
  __asm__ __volatile__("fnstcw %0" : "=m"(cw));
  return cw;
}

void set_control_word(unsigned short cw) { __asm__ __volatile__("fldcw %0" : : "m"(cw)); }

TEST(X87Precision, SolvesInExtendedPrecisionInAThreadSetToDoubles) {
  std::string result;
  unsigned short after = 0;
  std::thread worker([&] {
    // 53-bit precision, all exceptions masked, as CreateThread leaves it.
    constexpr unsigned short kDoublePrecision = 0x027F;
    set_control_word(kDoublePrecision);
    // In extended precision D = 4 - 4 * 0.1 * 10 is -2^-52: no roots. At
    // 53 bits it would come out 0, one root.
    result = solve("0.1", "2", "10");
    after = control_word();
    set_control_word(0x037F);
  });
  worker.join();
  EXPECT_EQ(result, "Дискриминант равен 0.00\rКорней нет");
  EXPECT_EQ(after, 0x027F) << "the thread's own setting is given back";
}

} // namespace
} // namespace quadsolve::test
