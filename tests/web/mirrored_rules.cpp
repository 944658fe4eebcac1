// SPDX-License-Identifier: MIT
// Prints, as one JSON object on stdout, the answers of the C++ rules that
// the web page mirrors in JavaScript, with the inputs they were given:
// mirrored_rules_test.mjs runs the page's functions on the same inputs and
// compares. Built for the page's own target and run under Node.
//   {"fitted_client_size": [{"controls": [[0, 8, 73, 40], [72, 216, 209, 33]],
//                            "size": [281, 249]}, ...],
//    "measured_label_text": [{"text": "", "measured": " "}, ...],
//    "report_text": [{"message": "Why?", "shown": "Why?."}, ...]}
#include "byte_io.h"
#include "fault.h"
#include "json_text.h"
#include "layout_rules.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quadsolve::cli::OutputBuffer;
using quadsolve::shell::Bounds;

void put_string(OutputBuffer &out, std::string_view s) {
  out.put('"');
  quadsolve::cli::put_json_string_body(out, s);
  out.put('"');
}

void put_ints(OutputBuffer &out, std::initializer_list<int> values) {
  out.put('[');
  std::string_view comma;
  for (const int v : values) {
    out.put(comma);
    out.put(std::to_string(v));
    comma = ", ";
  }
  out.put(']');
}

// "key": [entry, ...], each written by put_entry(i), on lines of their own.
template <class PutEntry>
void put_list(OutputBuffer &out, std::string_view key, std::size_t count, PutEntry put_entry) {
  put_string(out, key);
  out.put(": [");
  for (std::size_t i = 0; i < count; ++i) {
    out.put(i == 0 ? "\n  " : ",\n  ");
    put_entry(i);
  }
  out.put("]");
}

void fitted_client_sizes(OutputBuffer &out) {
  const std::vector<std::vector<Bounds>> cases = {
      {{0, 8, 73, 40}, {72, 216, 209, 33}},
      {},
      // The form's controls as stored, with the empty label one line high.
      {{0, 112, 7, 32},
       {0, 8, 73, 40},
       {120, 8, 73, 40},
       {232, 8, 73, 40},
       {72, 72, 209, 33},
       {72, 216, 209, 33},
       {80, 16, 23, 35},
       {96, 0, 14, 26},
       {200, 16, 23, 35},
       {320, 8, 19, 35},
       {344, 8, 18, 35},
       {8, 0, 4, 4}},
      // A label wider than the rest widens the form.
      {{0, 112, 500, 64}, {72, 216, 209, 33}},
      // Controls above or left of the origin, or of no size.
      {{-20, -5, 10, 3}},
      {{400, 300, 0, 0}},
  };
  put_list(out, "fitted_client_size", cases.size(), [&](std::size_t i) {
    out.put("{\"controls\": [");
    std::string_view comma;
    for (const Bounds &b : cases[i]) {
      out.put(comma);
      put_ints(out, {b.left, b.top, b.width, b.height});
      comma = ", ";
    }
    const auto size = quadsolve::shell::fitted_client_size(cases[i]);
    out.put("], \"size\": ");
    put_ints(out, {size.width, size.height});
    out.put('}');
  });
}

// ASCII texts only: the rule does not look inside the text.
void measured_label_texts(OutputBuffer &out) {
  const auto cases = std::to_array<std::string_view>({"", " ", "X=1,00", "X1=2.00 X2=1.00"});
  put_list(out, "measured_label_text", cases.size(), [&](std::size_t i) {
    const std::u16string wide(cases[i].begin(), cases[i].end());
    const std::u16string_view measured = quadsolve::shell::measured_label_text(wide);
    out.put("{\"text\": ");
    put_string(out, cases[i]);
    out.put(", \"measured\": ");
    put_string(out, std::string(measured.begin(), measured.end()));
    out.put('}');
  });
}

void report_texts(OutputBuffer &out) {
  // Each byte around "." (0x2E), the messages the report shows, and
  // texts that end beyond ASCII.
  const auto cases = std::to_array<std::string_view>(
      {"Floating point overflow", "Done.", "Why?", "", "'' is not a valid integer value", "Stop!",
       "ends in a blank ", "(a)", "a,", "a-", "a/", "a0", "a:", "a\"", "a\\", "a\t", "a\x7f",
       "Ошибка", "😀"});
  put_list(out, "report_text", cases.size(), [&](std::size_t i) {
    out.put("{\"message\": ");
    put_string(out, cases[i]);
    out.put(", \"shown\": ");
    put_string(out, quadsolve::report_text(cases[i]));
    out.put('}');
  });
}

} // namespace

int main() {
  quadsolve::cli::FdSink sink(1);
  OutputBuffer out(sink);
  out.put('{');
  fitted_client_sizes(out);
  out.put(",\n");
  measured_label_texts(out);
  out.put(",\n");
  report_texts(out);
  out.put("}\n");
  return out.flush() ? 0 : 1;
}
