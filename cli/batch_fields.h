// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quadsolve::cli {

// A batch line's fields: a, b and c between two tabs, when the line has
// exactly three; the count of fields whatever it has, for the error that
// names it. The batch and the fuzzers that feed the solver batch lines
// split them with this alone.
//   "1\t-3\t2"   -> {"1", "-3", "2"}, 3
//   "\t\t"       -> {"", "", ""}, 3
//   "1\t2"       -> 2 fields      "1\t2\t3\t4" -> 4 fields      "" -> 1 field
struct BatchFields {
  std::array<std::string_view, 3> text;
  std::size_t count = 0;

  [[nodiscard]] bool ok() const noexcept { return count == 3; }
};

inline BatchFields split_batch_line(std::string_view line) noexcept {
  BatchFields fields;
  const std::size_t t1 = line.find('\t');
  const std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
  if (t2 != std::string_view::npos && line.find('\t', t2 + 1) == std::string_view::npos) {
    fields.text = {line.substr(0, t1), line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1)};
    fields.count = 3;
    return fields;
  }
  fields.count = 1;
  for (const char ch : line) {
    fields.count += ch == '\t' ? 1 : 0;
  }
  return fields;
}

} // namespace quadsolve::cli
