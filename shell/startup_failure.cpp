// SPDX-License-Identifier: MIT
#include "startup_failure.h"

#include "failure.h"

namespace quadsolve::shell {

std::string application_error_text(std::string_view class_name, std::string_view module,
                                   std::uintptr_t address, std::string_view message,
                                   std::size_t pointer_bytes) {
  std::string hex(2 * pointer_bytes, '0');
  for (std::size_t i = hex.size(); i-- > 0 && address != 0; address >>= 4U) {
    hex[i] = "0123456789ABCDEF"[address & 0xFU];
  }
  std::string text = "Exception ";
  text.append(class_name).append(" in module ").append(module).append(" at ").append(hex);
  text.append(".\r\n").append(report_text(message)).append("\r\n");
  return text;
}

} // namespace quadsolve::shell
