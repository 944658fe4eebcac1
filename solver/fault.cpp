// SPDX-License-Identifier: MIT
#include "fault.h"

namespace quadsolve {

// Turns a fault into what a report shows: its message, its kind, the kind's name and a closing
// period where one is due. None leaves each switch by break and gets the empty result behind it.
// The message pieces are views, and the quoted one points into the caller's text, which must stay
// alive until the pieces are written out or str() has copied them.
std::string MessageParts::str() const {
  std::string s;
  s.reserve(before.size() + quoted.size() + after.size());
  s.append(before).append(quoted).append(after);
  return s;
}

MessageParts fault_message(Fault fault, std::string_view text) noexcept {
  switch (fault) {
  case Fault::InvalidA:
    return {"'", text, "' is not a valid floating point value"};
  case Fault::InvalidB:
  case Fault::InvalidC:
    return {"'", text, "' is not a valid integer value"};
  case Fault::Overflow:
    return {"Floating point overflow", {}, {}};
  case Fault::InvalidOp:
    return {"Invalid floating point operation", {}, {}};
  case Fault::ZeroDivide:
    return {"Floating point division by zero", {}, {}};
  case Fault::None:
    break;
  }
  return {};
}

FaultKind fault_kind(Fault fault) noexcept {
  switch (fault) {
  case Fault::InvalidA:
  case Fault::InvalidB:
  case Fault::InvalidC:
    return FaultKind::ConvertError;
  case Fault::Overflow:
    return FaultKind::Overflow;
  case Fault::InvalidOp:
    return FaultKind::InvalidOp;
  case Fault::ZeroDivide:
    return FaultKind::ZeroDivide;
  case Fault::None:
    break;
  }
  return FaultKind::None;
}

std::string_view fault_kind_name(FaultKind kind) noexcept {
  switch (kind) {
  case FaultKind::ConvertError:
    return "EConvertError";
  case FaultKind::Overflow:
    return "EOverflow";
  case FaultKind::InvalidOp:
    return "EInvalidOp";
  case FaultKind::ZeroDivide:
    return "EZeroDivide";
  case FaultKind::None:
    break;
  }
  return {};
}

bool report_takes_period(std::string_view message) noexcept {
  // The empty test must come first, as back() on an empty view is undefined. Without the casts a
  // byte such as 0xC3 would be negative where char is signed, not 195, and would lose its period.
  return !message.empty() &&
         static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.');
}

std::string report_text(std::string_view message) {
  std::string text(message);
  if (report_takes_period(message)) {
    text += '.';
  }
  return text;
}

} // namespace quadsolve
