// SPDX-License-Identifier: MIT
#pragma once

#include <cstdlib>

namespace quadsolve::fuzz {

// A broken oracle: abort, so that libFuzzer saves the input.
inline void check(bool ok) {
  if (!ok) {
    std::abort();
  }
}

} // namespace quadsolve::fuzz
