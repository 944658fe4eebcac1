// SPDX-License-Identifier: MIT
#pragma once

#include "solve.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quadsolve::cli {

struct Options {
  bool help = false;
  bool version = false;
  bool batch = false;
  std::optional<DecimalSeparator> separator; // none given: the locale's
  std::optional<unsigned> jobs;              // none given: the usable processors
  std::vector<std::string_view> coefficients;
};

struct ParsedOptions {
  std::optional<Options> options;
  std::string error; // why options is empty: a line for the usage text
};

// Options first, each starting with "--"; "--" or the first argument that
// does not start with "--" ends them, and every argument after that is a
// coefficient exactly as it stands ("-3" included).
//   {"--separator=,", "0,5", "-3", "4"} -> separator ",", coefficients 0,5 -3 4
//   {"--", "--1", "2", "3"}            -> coefficients --1 2 3
//   {"--frobnicate"}                   -> error "unknown option '--frobnicate'"
//   {"--fr\xFF"}                       -> error "unknown option '--fr\xff'" (a byte
//                                         that is no UTF-8, shown as its hex value)
//   {"--jobs=4", "--batch"}            -> batch with 4 workers
//   {"--jobs=0", "--batch"}            -> error "invalid --jobs value '0': ..."
ParsedOptions parse_options(std::span<const std::string_view> args);

} // namespace quadsolve::cli
