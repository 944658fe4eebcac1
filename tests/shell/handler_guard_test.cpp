// SPDX-License-Identifier: MIT
#include "handler_guard.h"

#include "failure.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace quadsolve::shell::test {
namespace {

// Doesn't derive from std::exception and so has no message to offer; its row expects the same
// generic name and text as a thrown int.
struct OwnError {};

TEST(HandlerGuard, NamesWhatTheHandlerThrew) {
  struct Case {
    std::function<void()> handler;
    std::optional<CaughtFailure> caught;
  };
  // A handler that returns normally yields an empty optional, so only a throw produces a
  // CaughtFailure. The two converter-style errors are expected under their own names although they
  // carry a message just as std::runtime_error does.
  const Case cases[] = {
      {[] {}, std::nullopt},
      {[] { throw EConvertError("'x' is not a valid integer value"); },
       CaughtFailure{"EConvertError", "'x' is not a valid integer value"}},
      {[] { throw EZeroDivide("Floating point division by zero"); },
       CaughtFailure{"EZeroDivide", "Floating point division by zero"}},
      {[] { throw std::runtime_error("No window"); },
       CaughtFailure{"std::runtime_error", "No window"}},
      {[] { throw std::bad_alloc(); }, CaughtFailure{"std::bad_alloc", "std::bad_alloc"}},
      {[] { throw 42; }, CaughtFailure{"Exception", "Unknown failure"}},
      {[] { throw OwnError{}; }, CaughtFailure{"Exception", "Unknown failure"}},
  };
  // Whole optionals are compared, so a wrong name, a wrong message and a missing failure each fail
  // the row.
  for (const Case &c : cases) {
    EXPECT_EQ(run_guarded(c.handler), c.caught);
  }
}

} // namespace
} // namespace quadsolve::shell::test
