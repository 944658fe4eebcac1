// SPDX-License-Identifier: MIT
#pragma once

// The failures of a solve as exceptions, for the windows, whose handlers
// report whatever they raise. The solver itself reports faults as data
// (solve.h); these carry the same kinds and messages.

#include "solve.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace quadsolve::shell {

// The base of every failure a solve raises: its kind's name and its message.
class Failure : public std::exception {
public:
  explicit Failure(std::string message) : message_(std::move(message)) {}
  [[nodiscard]] const char *what() const noexcept override { return message_.c_str(); }
  [[nodiscard]] const std::string &message() const noexcept { return message_; }
  [[nodiscard]] virtual std::string_view kind_name() const noexcept = 0;

private:
  std::string message_;
};

// The failure of one kind: its class's name is the kind's, from the
// solver. One class a kind, so that a handler can catch one kind alone.
template <FaultKind Kind> class KindFailure final : public Failure {
public:
  using Failure::Failure;
  [[nodiscard]] std::string_view kind_name() const noexcept override {
    return fault_kind_name(Kind);
  }
};

using EConvertError = KindFailure<FaultKind::ConvertError>;
using EOverflow = KindFailure<FaultKind::Overflow>;
using EInvalidOp = KindFailure<FaultKind::InvalidOp>;
using EZeroDivide = KindFailure<FaultKind::ZeroDivide>;

// Raises the Failure of the fault's kind with its message. fault is not None.
//   raise_fault(Fault::InvalidC, "x") throws EConvertError "'x' is not a valid integer value"
[[noreturn]] void raise_fault(Fault fault, const MessageParts &message);

} // namespace quadsolve::shell
