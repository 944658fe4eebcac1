// SPDX-License-Identifier: MIT
// Every exception the solver raises is thrown here, so that a build
// without exceptions (WebAssembly, whose C++ runtime cannot throw) leaves
// this file out and keeps to the noexcept paths.
#include "failure.h"

#include <cassert>
#include <string>
#include <utility>

namespace quadsolve {

void raise_fault(Fault fault, std::string_view text) {
  assert(fault != Fault::None);
  std::string message = fault_message(fault, text).str();
  switch (fault) {
  case Fault::Overflow:
    throw EOverflow(std::move(message));
  case Fault::InvalidOp:
    throw EInvalidOp(std::move(message));
  case Fault::ZeroDivide:
    throw EZeroDivide(std::move(message));
  default:
    throw EConvertError(std::move(message));
  }
}

} // namespace quadsolve
