// SPDX-License-Identifier: MIT
#include "startup_failure.h"

#include "failure.h"
#include "handler_guard.h"

namespace quadsolve::shell {

// Turns an exception thrown by a start-up step into the text of an error box. startup_failure runs
// the step under the guard and passes the caught kind and message on for formatting; a step that
// succeeds gives no text.
std::string application_error_text(std::string_view class_name, std::string_view module,
                                   std::uintptr_t address, std::string_view message,
                                   std::size_t pointer_bytes) {
  std::string hex(2 * pointer_bytes, '0');
  // Fills digits from the right and stops once the address is used up, leaving leading zeros:
  // 0x401A2C with 4 bytes writes C, 2, A, 1, 0, 4 into eight zeros, giving 00401A2C.
  for (std::size_t i = hex.size(); i-- > 0 && address != 0; address >>= 4U) {
    hex[i] = "0123456789ABCDEF"[address & 0xFU];
  }
  std::string text = "Exception ";
  text.append(class_name).append(" in module ").append(module).append(" at ").append(hex);
  text.append(".\r\n").append(report_text(message)).append("\r\n");
  return text;
}

std::optional<std::string> startup_failure(const std::function<void()> &step,
                                           std::string_view module, std::uintptr_t address,
                                           std::size_t pointer_bytes) {
  const std::optional<CaughtFailure> failure = run_guarded(step);
  if (!failure) {
    return std::nullopt;
  }
  return application_error_text(failure->kind, module, address, failure->message, pointer_bytes);
}

} // namespace quadsolve::shell
