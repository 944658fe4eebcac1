// SPDX-License-Identifier: MIT
// solve() raises its faults as exceptions, so a build without exceptions
// (WebAssembly) leaves this file out and calls solve_into instead.
#include "solve.h"

#include <string>

namespace quadsolve {

std::string solve(std::string_view a, std::string_view b, std::string_view c,
                  DecimalSeparator sep) {
  ResultText out;
  const Fault f = solve_into(out, a, b, c, sep);
  if (f != Fault::None) {
    raise_fault(f, fault_subject(f, a, b, c));
  }
  return std::string(out.view());
}

} // namespace quadsolve
