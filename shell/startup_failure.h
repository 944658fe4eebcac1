// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quadsolve::shell {

// The caption of the box below.
inline constexpr std::string_view kApplicationErrorCaption = "Application Error";

// The text of the box shown when the program fails before its event loop
// runs, under the caption "Application Error": the failure's class, the
// executable's file name, the address as the platform prints a pointer
// (upper-case hex, two digits a byte of a pointer), and the message by the
// error report's period rule, each part on a line that ends in CR LF.
//   application_error_text("EOutOfResources", "quadsolve.exe", 0x401A2C,
//                          "Cannot create window", 4)
//   -> "Exception EOutOfResources in module quadsolve.exe at 00401A2C.\r\n"
//      "Cannot create window.\r\n"
std::string application_error_text(std::string_view class_name, std::string_view module,
                                   std::uintptr_t address, std::string_view message,
                                   std::size_t pointer_bytes = sizeof(void *));

// Runs a step of the start-up. When it throws, the box's text for what it
// threw (the solver's failure kind or the C++ class's name, and the
// message); nothing when it succeeds. Both front-ends show the text and
// end with exit code 1.
//   startup_failure([] { throw std::runtime_error("No window"); }, "quadsolve", 0x1000, 4)
//   -> "Exception std::runtime_error in module quadsolve at 00001000.\r\nNo window.\r\n"
std::optional<std::string> startup_failure(const std::function<void()> &step,
                                           std::string_view module, std::uintptr_t address,
                                           std::size_t pointer_bytes = sizeof(void *));

} // namespace quadsolve::shell
