// SPDX-License-Identifier: MIT
#include "handler_guard.h"

#include "application.h"
#include "failure.h"

#include <QString>

#include <exception>
#include <optional>

namespace quadsolve::shell {

// Runs a handler and reports its failure in two stages: the catch blocks only store the message,
// and the report opens after they have ended.
void run_guarded(const std::function<void()> &handler) noexcept {
  std::optional<QString> message;
  try {
    handler();
  } catch (const Failure &failure) {
    message = QString::fromStdString(failure.message());
  } catch (const std::exception &e) {
    // Not the solver's: still reported, never lost.
    message = QString::fromUtf8(e.what());
  }
  // Tests the optional, not the text, so an exception with an empty message is still reported.
  if (message) {
    TApplication::instance()->report_failure(*message);
  }
}

} // namespace quadsolve::shell
