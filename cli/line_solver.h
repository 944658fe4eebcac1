// SPDX-License-Identifier: MIT
#pragma once

#include "byte_io.h"
#include "solve.h"

#include <cstdint>
#include <string_view>

namespace quadsolve::cli {

// Answers batch lines one by one with a JSON line each, counting them for
// the input errors' "line N"; the first line it is given is first_line.
class LineSolver {
public:
  LineSolver(OutputBuffer &out, DecimalSeparator sep, std::uint64_t first_line = 1)
      : out_(out), sep_(sep), number_(first_line - 1) {}

  // line: without its line feed (a carriage return before it is dropped
  // here).
  void operator()(std::string_view line);

private:
  OutputBuffer &out_;
  DecimalSeparator sep_;
  std::uint64_t number_;
};

} // namespace quadsolve::cli
