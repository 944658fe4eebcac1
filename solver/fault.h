// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quadsolve {

// Why a solve stopped. The solver reports these as data; the windows raise
// them as exceptions of the kinds named below.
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
//   fault_message(InvalidC, "12 ") -> the same: b and c share their message
//   fault_message(Overflow, "")    -> "Floating point overflow" + "" + ""
struct MessageParts {
  std::string_view before{};
  std::string_view quoted{};
  std::string_view after{};
  // The one allocating member, for callers that want a string.
  [[nodiscard]] std::string str() const;
};

// text is the text the fault is about (ignored for the arithmetic faults).
MessageParts fault_message(Fault fault, std::string_view text) noexcept;

// The kind of failure a fault is reported as: the class the windows raise
// it as and the name every report gives it. The three conversion faults
// are one kind.
enum class FaultKind : std::uint8_t {
  None,
  ConvertError,
  Overflow,
  InvalidOp,
  ZeroDivide,
};

// Every kind but None, for code that makes something for each.
inline constexpr std::array<FaultKind, 4> kFaultKinds = {
    FaultKind::ConvertError, FaultKind::Overflow, FaultKind::InvalidOp, FaultKind::ZeroDivide};

//   fault_kind(InvalidB) -> ConvertError    fault_kind(Overflow) -> Overflow
FaultKind fault_kind(Fault fault) noexcept;

// "EConvertError", "EOverflow", "EInvalidOp" or "EZeroDivide"; empty for
// None.
std::string_view fault_kind_name(FaultKind kind) noexcept;
inline std::string_view fault_kind_name(Fault fault) noexcept {
  return fault_kind_name(fault_kind(fault));
}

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
