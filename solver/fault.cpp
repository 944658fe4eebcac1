// SPDX-License-Identifier: MIT
#include "fault.h"

namespace quadsolve {

// Supplies the wording of faults and error reports without throwing any fault itself. A message
// stays in pieces until a caller joins them, and the rule for the closing period stands apart from
// the function that applies it, so both ways of building a report agree.
std::string MessageParts::str() const {
  std::string s;
  s.reserve(before.size() + quoted.size() + after.size());
  s.append(before).append(quoted).append(after);
  return s;
}

// The quoted piece views text without copying it, so text must outlive the result.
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
  // None yields three empty pieces, which str() joins to an empty string.
  case Fault::None:
    break;
  }
  return {};
}

std::string_view fault_kind_name(Fault fault) noexcept {
  switch (fault) {
  case Fault::InvalidA:
  case Fault::InvalidB:
  case Fault::InvalidC:
    return "EConvertError";
  case Fault::Overflow:
    return "EOverflow";
  case Fault::InvalidOp:
    return "EInvalidOp";
  case Fault::ZeroDivide:
    return "EZeroDivide";
  case Fault::None:
    break;
  }
  return {};
}

// An empty message takes no period, and that test also guards back().
bool report_takes_period(std::string_view message) noexcept {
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
