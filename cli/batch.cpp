// SPDX-License-Identifier: MIT
#include "batch.h"

#include "json_text.h"
#include "solve.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quadsolve::cli {

namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void put_number(OutputBuffer &out, std::uint64_t n) {
  std::array<char, 24> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), n);
  out.put(std::string_view(buf.data(), static_cast<std::size_t>(res.ptr - buf.data())));
}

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

// The input not yet split into lines, in memory from malloc: realloc grows
// a large block by remapping its pages rather than by copying them, and
// pages past what has been read are never touched, so one long line costs
// about its own size.
class InputBuffer {
public:
  InputBuffer() = default;
  InputBuffer(const InputBuffer &) = delete;
  InputBuffer &operator=(const InputBuffer &) = delete;
  ~InputBuffer() { std::free(data_); }

  // At least n bytes of room; false when memory runs out (the buffer is
  // then as it was).
  bool reserve(std::size_t n) {
    if (n <= size_) {
      return true;
    }
    const std::size_t grown = std::max(n, size_ * 2);
    void *p = std::realloc(data_, grown);
    if (p == nullptr) {
      return false;
    }
    data_ = static_cast<char *>(p);
    size_ = grown;
    return true;
  }
  [[nodiscard]] char *data() const { return data_; }
  [[nodiscard]] std::size_t size() const { return size_; }

private:
  char *data_ = nullptr;
  std::size_t size_ = 0;
};

class LineSolver {
public:
  LineSolver(OutputBuffer &out, DecimalSeparator sep) : out_(out), sep_(sep) {}

  void operator()(std::string_view line) {
    ++number_;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (!is_valid_utf8(line)) {
      put_input_error(out_, number_, ": not valid UTF-8", 0);
      return;
    }
    const std::size_t t1 = line.find('\t');
    const std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string_view::npos || line.find('\t', t2 + 1) != std::string_view::npos) {
      std::size_t fields = 1;
      for (const char ch : line) {
        fields += ch == '\t' ? 1 : 0;
      }
      put_input_error(out_, number_, ": expected 3 tab-separated fields, found ", fields);
      return;
    }
    const std::string_view a = line.substr(0, t1);
    const std::string_view b = line.substr(t1 + 1, t2 - t1 - 1);
    const std::string_view c = line.substr(t2 + 1);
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

private:
  OutputBuffer &out_;
  DecimalSeparator sep_;
  std::uint64_t number_ = 0;
};

} // namespace

BatchStatus run_batch(ByteSource &in, ByteSink &sink, DecimalSeparator sep) {
  OutputBuffer out(sink);
  LineSolver solve_line(out, sep);
  // buf[0, filled) holds input not yet split into lines, of which
  // buf[0, scanned) is known to hold no line end: a long line arriving in
  // many small reads is searched once, not again from its start after
  // each. The buffer grows only for a line longer than the whole of it.
  InputBuffer buf;
  std::size_t filled = 0;
  std::size_t scanned = 0;
  bool at_start = true;
  for (;;) {
    if (!buf.reserve(std::max(filled + kReadBlock, kReadBlock * 4))) {
      return out.flush() ? BatchStatus::LineTooLong : BatchStatus::WriteError;
    }
    const std::ptrdiff_t got = in.read(buf.data() + filled, buf.size() - filled);
    if (got < 0) {
      out.flush();
      return BatchStatus::ReadError;
    }
    if (got == 0) {
      break;
    }
    if (out.failed()) {
      return BatchStatus::WriteError; // no reader is left for the rest
    }
    filled += static_cast<std::size_t>(got);
    std::size_t start = 0;
    if (at_start) {
      // Editors on Windows begin a UTF-8 file with a byte-order mark; only
      // there is it a mark, anywhere else it is data.
      if (filled < kByteOrderMark.size() &&
          std::string_view(buf.data(), filled) == kByteOrderMark.substr(0, filled)) {
        continue; // too few bytes yet to tell
      }
      at_start = false;
      if (std::string_view(buf.data(), filled).starts_with(kByteOrderMark)) {
        start = scanned = kByteOrderMark.size();
      }
    }
    while (const void *nl = std::memchr(buf.data() + scanned, '\n', filled - scanned)) {
      const auto end = static_cast<std::size_t>(static_cast<const char *>(nl) - buf.data());
      solve_line(std::string_view(buf.data() + start, end - start));
      start = scanned = end + 1;
    }
    scanned = filled;
    if (start != 0) { // else the unfinished line stays where it is, uncopied
      std::memmove(buf.data(), buf.data() + start, filled - start);
      filled -= start;
      scanned -= start;
    }
  }
  if (filled != 0) {
    solve_line(std::string_view(buf.data(), filled));
  }
  return out.flush() ? BatchStatus::Ok : BatchStatus::WriteError;
}

} // namespace quadsolve::cli
