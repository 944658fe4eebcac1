// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <vector>

namespace quadsolve::test {

// x and the n doubles on either side of it: where a rounding or a decade
// changes, the values that decide it.
inline void add_with_neighbours(std::vector<double> &values, double x, int n) {
  values.push_back(x);
  double lo = x;
  double hi = x;
  for (int i = 0; i < n; ++i) {
    lo = std::nextafter(lo, 0.0);
    hi = std::nextafter(hi, HUGE_VAL);
    values.push_back(lo);
    values.push_back(hi);
  }
}

} // namespace quadsolve::test
