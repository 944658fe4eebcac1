// SPDX-License-Identifier: MIT
#include "failure.h"

#include <cassert>
#include <string>
#include <utility>

namespace quadsolve {

// Builds the message text, then throws the exception class that matches the fault; kinds without a
// case of their own, such as InvalidC, become EConvertError.
void raise_fault(Fault fault, const MessageParts &message) {
  assert(fault != Fault::None);
  std::string text = message.str();
  switch (fault) {
  case Fault::Overflow:
    throw EOverflow(std::move(text));
  case Fault::InvalidOp:
    throw EInvalidOp(std::move(text));
  case Fault::ZeroDivide:
    throw EZeroDivide(std::move(text));
  default:
    throw EConvertError(std::move(text));
  }
}

} // namespace quadsolve
