// SPDX-License-Identifier: MIT
// The floor for quadsolve-cli --batch: the least that any batch solver of
// these lines must do, with none of the exact rules. Per line: three
// from_chars (a as a double, b and c as integers), D and the roots in long
// double, three 18-digit to_chars, one JSON line, through the same
// buffered input and output as the tool. No grammar of our own, no
// rounding rule, no fault detection, no UTF-8 check: a yardstick for
// speed, not a solver.
//   usage: batch_floor < lines > json
#include "byte_io.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using quadsolve::cli::OutputBuffer;

void put_number(OutputBuffer &out, long double v) {
  std::array<char, 40> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<double>(v),
                                 std::chars_format::scientific, 17);
  out.put(std::string_view(buf.data(), static_cast<std::size_t>(res.ptr - buf.data())));
}

void solve_line(OutputBuffer &out, std::string_view line) {
  const std::size_t t1 = line.find('\t');
  const std::size_t t2 = line.find('\t', t1 + 1);
  double a = 0;
  int b = 0;
  int c = 0;
  const char *p = line.data();
  std::from_chars(p, p + t1, a);
  std::from_chars(p + t1 + 1, p + t2, b);
  std::from_chars(p + t2 + 1, p + line.size(), c);
  const long double d = static_cast<long double>(b) * b - 4.0L * a * c;
  // The same words as the tool's result, so that as many bytes go out.
  out.put(R"({"result":"Дискриминант равен )");
  put_number(out, d);
  if (d >= 0) {
    const long double r = std::sqrt(d);
    out.put(R"(\rКорни уравнения\rX1=)");
    put_number(out, (r - b) / (2.0L * a));
    out.put(" X2=");
    put_number(out, (-b - r) / (2.0L * a));
  } else {
    out.put(R"(\rКорней нет)");
  }
  out.put("\"}\n");
}

} // namespace

int main() {
  quadsolve::cli::FdSource in(0);
  quadsolve::cli::FdSink sink(1);
  OutputBuffer out(sink);
  std::string buf(std::size_t{1} << 18, '\0');
  std::size_t filled = 0;
  for (;;) {
    const std::ptrdiff_t got = in.read(buf.data() + filled, buf.size() - filled);
    if (got <= 0) {
      break;
    }
    filled += static_cast<std::size_t>(got);
    std::size_t start = 0;
    while (const void *nl = std::memchr(buf.data() + start, '\n', filled - start)) {
      const auto end = static_cast<std::size_t>(static_cast<const char *>(nl) - buf.data());
      solve_line(out, std::string_view(buf.data() + start, end - start));
      start = end + 1;
    }
    std::memmove(buf.data(), buf.data() + start, filled - start);
    filled -= start;
  }
  return out.flush() ? 0 : 1;
}
