// SPDX-License-Identifier: MIT
#include "guarded_slot.h"

#include "application.h"
#include "handler_guard.h"

#include <QString>

namespace quadsolve::shell {

// Reports a handler's failure only after run_guarded has returned, so the modal box opens with no
// exception still being handled.
void report_guarded(const std::function<void()> &handler) noexcept {
  if (const std::optional<CaughtFailure> failure = run_guarded(handler)) {
    TApplication::instance()->report_failure(QString::fromStdString(failure->message));
  }
}

} // namespace quadsolve::shell
