// SPDX-License-Identifier: MIT
// The solver holds the x87 unit's settings itself: a thread may run at
// 53-bit precision (Windows starts CreateThread's threads so) or with
// exceptions unmasked (a library may leave them so); the solver must still
// compute with a 64-bit significand, report its failures as failures
// rather than traps, and give the thread its own setting back.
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
    result = try_solve("0.1", "2", "10").text();
    after = control_word();
    set_control_word(0x037F);
  });
  worker.join();
  EXPECT_EQ(result, "Дискриминант равен 0.00\rКорней нет");
  EXPECT_EQ(after, 0x027F) << "the thread's own setting is given back";
}

TEST(X87Precision, ReportsFailuresInAThreadThatUnmasksExceptions) {
  struct Case {
    const char *a, *b, *c;
    const char *kind;
  };
  // 0/0, x/0 and a root beyond the double range, each of which would trap
  // with the invalid-operation, zero-divide or overflow exception unmasked.
  const Case cases[] = {
      {"0", "0", "0", "EInvalidOp"},
      {"0", "-1", "0", "EZeroDivide"},
      {"1E-300", "-2147483648", "0", "EOverflow"},
  };
  for (const Case &c : cases) {
    std::string kind;
    std::string ok;
    unsigned short after = 0;
    std::thread worker([&] {
      // Invalid operation, zero divide and overflow unmasked.
      constexpr unsigned short kTrapping = 0x0372;
      set_control_word(kTrapping);
      kind = try_solve(c.a, c.b, c.c).kind_name();
      ok = try_solve("1", "-3", "2").text();
      after = control_word();
      set_control_word(0x037F);
    });
    worker.join();
    EXPECT_EQ(kind, c.kind) << c.a << " " << c.b << " " << c.c;
    EXPECT_EQ(ok, "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00");
    EXPECT_EQ(after, 0x0372) << "the thread's own setting is given back";
  }
}

} // namespace
} // namespace quadsolve::test
