// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quadsolve::shell {

// What an event handler or a start-up step threw, as the reports name it.
struct CaughtFailure {
  std::string kind;    // the failure's kind, the C++ class's name, or "Exception"
  std::string message; // as raised, without the report's period
  friend bool operator==(const CaughtFailure &, const CaughtFailure &) = default;
};

// Runs a handler and gives back what it threw; nothing when it returns.
// Everything is caught: a handler runs inside the window system's frames
// (a Win32 window procedure, Qt's event dispatch), which no exception may
// unwind through, and the user must see every failure, even one that is
// neither the solver's nor a standard exception.
//   run_guarded([] { throw EConvertError("'x' is not a valid integer value"); })
//     -> {"EConvertError", "'x' is not a valid integer value"}
//   run_guarded([] { throw std::runtime_error("No window"); })
//     -> {"std::runtime_error", "No window"}
//   run_guarded([] { throw 42; })  -> {"Exception", "Unknown failure"}
//   run_guarded([] {})             -> nothing
std::optional<CaughtFailure> run_guarded(const std::function<void()> &handler) noexcept;

} // namespace quadsolve::shell
