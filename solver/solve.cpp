// SPDX-License-Identifier: MIT
#include "solve.h"

#include "extended.h"
#include "float_to_text.h"
#include "solve_impl.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace quadsolve {

void ResultText::append_truncated(std::string_view s) noexcept {
  assert(s.size() <= kCapacity - size_);
  const std::size_t n = std::min(s.size(), kCapacity - size_);
  if (n == 0) {
    return;
  }
  std::memcpy(buf_.data() + size_, s.data(), n);
  size_ += n;
}

void ResultText::append_number(double v, DecimalSeparator sep) noexcept {
  // Rendered in place where the longest rendering fits, as it always does
  // in a result; through a copy only so that the bound holds regardless.
  if (kMaxRenderedLength <= kCapacity - size_) [[likely]] {
    size_ += render_to(buf_.data() + size_, v, sep);
    return;
  }
  std::array<char, kMaxRenderedLength> tmp{};
  append({tmp.data(), render_to(tmp.data(), v, sep)});
}

std::string_view fault_subject(Fault fault, std::string_view a, std::string_view b,
                               std::string_view c) noexcept {
  switch (fault) {
  case Fault::InvalidA:
    return a;
  case Fault::InvalidB:
    return b;
  case Fault::InvalidC:
    return c;
  default:
    return {};
  }
}

SolveResult try_solve(std::string_view a, std::string_view b, std::string_view c,
                      DecimalSeparator sep) noexcept {
  SolveResult r;
  {
    [[maybe_unused]] const PrecisionScope scope;
    r.fault_ = solve_into<Extended>(r.text_, a, b, c, sep);
  }
  r.subject_ = fault_subject(r.fault_, a, b, c);
  return r;
}

} // namespace quadsolve
