// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace quadsolve {

// Why a solve stopped, without the cost of an exception: the batch path
// reports these as data, the window path raises them as Failure below.
enum class Fault : std::uint8_t {
  None,
  InvalidA,   // text of a is not a floating-point number
  InvalidB,   // text of b is not an integer
  InvalidC,   // text of c is not an integer
  Overflow,   // a, D or a root beyond the double range when stored
  InvalidOp,  // a root's division is 0 / 0
  ZeroDivide, // a root's division is nonzero / 0
};

// A message in three pieces, so that it can be written out (escaped, say)
// without building a string: before + quoted + after. Only the conversion
// messages have a quoted part, the text exactly as typed.
//   fault_message(InvalidB, "12 ") -> "'" + "12 " + "' is not a valid integer value"
//   fault_message(Overflow, "")    -> "Floating point overflow" + "" + ""
struct MessageParts {
  std::string_view before{};
  std::string_view quoted{};
  std::string_view after{};
  [[nodiscard]] std::string str() const;
};

// text is the text the fault is about (ignored for the arithmetic faults).
MessageParts fault_message(Fault fault, std::string_view text) noexcept;

// "EConvertError", "EOverflow", "EInvalidOp" or "EZeroDivide".
std::string_view fault_kind_name(Fault fault) noexcept;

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

class EConvertError : public Failure {
public:
  using Failure::Failure;
  [[nodiscard]] std::string_view kind_name() const noexcept override { return "EConvertError"; }
};

class EOverflow : public Failure {
public:
  using Failure::Failure;
  [[nodiscard]] std::string_view kind_name() const noexcept override { return "EOverflow"; }
};

class EInvalidOp : public Failure {
public:
  using Failure::Failure;
  [[nodiscard]] std::string_view kind_name() const noexcept override { return "EInvalidOp"; }
};

class EZeroDivide : public Failure {
public:
  using Failure::Failure;
  [[nodiscard]] std::string_view kind_name() const noexcept override { return "EZeroDivide"; }
};

// Raises the Failure of the fault's kind with its message. fault is not None.
// Not defined in a build without exceptions (QUADSOLVE_EXCEPTIONS off).
[[noreturn]] void raise_fault(Fault fault, std::string_view text);

// The text an error report shows: the message, with a period appended when
// its last byte is above "." in unsigned byte order (so after a letter, a
// digit or any non-ASCII byte, but not after ".", "!", ")" or a blank).
//   report_text("Floating point overflow") -> "Floating point overflow."
//   report_text("Done.")                   -> "Done."
//   report_text("Why?")                    -> "Why?."
//   report_text("")                        -> ""
std::string report_text(std::string_view message);

// The rule alone, for callers that build the report in a buffer of their
// own: whether report_text appends a period to message.
//   report_takes_period("Floating point overflow") -> true
//   report_takes_period("Done.")                   -> false
bool report_takes_period(std::string_view message) noexcept;

} // namespace quadsolve
