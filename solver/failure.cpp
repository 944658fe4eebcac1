// SPDX-License-Identifier: MIT
#include "failure.h"

#include <cassert>

namespace quadsolve {

// Turns a fault into its wording and its kind's name, and raises it as the matching exception. The
// message pieces are views, the quoted one into the caller's text, so they must be joined or
// written out while that text lives.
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

void raise_fault(Fault fault, std::string_view text) {
  assert(fault != Fault::None);
  // Joined before the throw, so the exception owns its message and does not depend on text
  // outliving the unwinding.
  std::string message = fault_message(fault, text).str();
  switch (fault) {
  case Fault::Overflow:
    throw EOverflow(std::move(message));
  case Fault::InvalidOp:
    throw EInvalidOp(std::move(message));
  case Fault::ZeroDivide:
    throw EZeroDivide(std::move(message));
  // Takes the three conversion faults, InvalidA, InvalidB and InvalidC.
  default:
    throw EConvertError(std::move(message));
  }
}

std::string report_text(std::string_view message) {
  std::string text(message);
  // The empty check must come first, as back() needs a character. The casts make non-ASCII bytes
  // compare above '.' even where char is signed.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
    text += '.';
  }
  return text;
}

} // namespace quadsolve
