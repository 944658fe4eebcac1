// SPDX-License-Identifier: MIT
#include "line_solver.h"

#include "batch_fields.h"
#include "json_text.h"
#include "utf8.h"

#include <array>
#include <charconv>

namespace quadsolve::cli {

namespace {

// A 64-bit value has at most 20 digits, so the 24 bytes always suffice and the result's error code
// needs no check.
void put_number(OutputBuffer &out, std::uint64_t n) {
  std::array<char, 24> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), n);
  out.put(std::string_view(buf.data(), static_cast<std::size_t>(res.ptr - buf.data())));
}

// A fields of 0 means no count is written; split_batch_line never returns 0, so the two can't
// clash. what goes out unescaped and must hold nothing JSON would escape.
void put_input_error(OutputBuffer &out, std::uint64_t line, std::string_view what,
                     std::size_t fields) {
  out.put(R"({"error":"input","message":"line )");
  put_number(out, line);
  out.put(what);
  if (fields != 0) {
    put_number(out, fields);
  }
  out.put("\"}\n");
}

} // namespace

void LineSolver::operator()(std::string_view line) {
  // Counted before any early return, so rejected lines keep later numbers right.
  ++number_;
  // Only one is dropped: "\r" alone becomes an empty line, reported as 1 field.
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  // Must precede the solving, since put_json_string_body requires valid UTF-8.
  if (!is_valid_utf8(line)) {
    put_input_error(out_, number_, ": not valid UTF-8", 0);
    return;
  }
  const BatchFields fields = split_batch_line(line);
  if (!fields.ok()) {
    put_input_error(out_, number_, ": expected 3 tab-separated fields, found ", fields.count);
    return;
  }
  const auto &[a, b, c] = fields.text;
  const SolveResult result = try_solve(a, b, c, sep_);
  if (result.ok()) {
    out_.put(R"({"result":")");
    put_json_string_body(out_, result.text());
    out_.put("\"}\n");
    return;
  }
  const MessageParts m = result.message();
  out_.put(R"({"error":")");
  out_.put(result.kind_name());
  out_.put(R"(","message":")");
  put_json_string_body(out_, m.before);
  put_json_string_body(out_, m.quoted);
  put_json_string_body(out_, m.after);
  out_.put("\"}\n");
}

} // namespace quadsolve::cli
