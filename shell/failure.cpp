// SPDX-License-Identifier: MIT
#include "failure.h"

#include <cassert>
#include <cstddef>
#include <string>
#include <utility>

namespace quadsolve::shell {
namespace {

// Throws the KindFailure of kind: one test for each of the solver's kinds,
// so that a kind the solver adds is raised without an edit here.
template <std::size_t... I>
void raise_kind(FaultKind kind, std::string &text, std::index_sequence<I...> /*kinds*/) {
  (
      [&] {
        if (kind == kFaultKinds[I]) {
          throw KindFailure<kFaultKinds[I]>(std::move(text));
        }
      }(),
      ...);
}

} // namespace

void raise_fault(Fault fault, const MessageParts &message) {
  assert(fault != Fault::None);
  std::string text = message.str();
  raise_kind(fault_kind(fault), text, std::make_index_sequence<kFaultKinds.size()>());
  // Fault::None, which no solve raises: as a conversion, the widest kind.
  throw EConvertError(std::move(text));
}

} // namespace quadsolve::shell
