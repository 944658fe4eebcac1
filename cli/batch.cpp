// SPDX-License-Identifier: MIT
#include "batch.h"

#include "byte_order_mark.h"
#include "input_buffer.h"
#include "line_solver.h"
#ifdef QUADSOLVE_CLI_THREADS
#include "parallel_batch.h"
#endif

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

namespace quadsolve::cli {

namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 16;

BatchStatus run_one_worker(ByteSource &in, ByteSink &sink, DecimalSeparator sep,
                           std::size_t max_line_bytes) {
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
    if (filled > max_line_bytes || !buf.reserve(std::max(filled + kReadBlock, kReadBlock * 4))) {
      // The buffer grows only for an unfinished line that fills it.
      const BatchStatus why = buf.size() == 0 ? BatchStatus::OutOfMemory : BatchStatus::LineTooLong;
      return out.flush() ? why : BatchStatus::WriteError;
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
      switch (byte_order_mark_at(std::string_view(buf.data(), filled))) {
      case MarkAtStart::TooFewBytes:
        continue;
      case MarkAtStart::Mark:
        start = scanned = kByteOrderMark.size();
        break;
      case MarkAtStart::None:
        break;
      }
      at_start = false;
    }
    while (const void *nl = std::memchr(buf.data() + scanned, '\n', filled - scanned)) {
      const auto end = static_cast<std::size_t>(static_cast<const char *>(nl) - buf.data());
      solve_line(std::string_view(buf.data() + start, end - start));
      start = scanned = end + 1;
    }
    // The next read may wait for input that comes only once these answers
    // have been seen, as from a program that asks line by line. A read that
    // filled the buffer tells nothing of whether more is waiting, so they
    // go out after every read: at most one write more a read.
    out.flush();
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

} // namespace

BatchStatus run_batch(ByteSource &in, ByteSink &sink, DecimalSeparator sep,
                      const BatchConfig &config) {
#ifdef QUADSOLVE_CLI_THREADS
  if (config.jobs > 1) {
    if (const auto status = run_parallel_batch(in, sink, sep, config)) {
      return *status;
    }
    // Not even the workers' tables fit: one worker needs less.
  }
#endif
#ifdef __cpp_exceptions
  try {
    return run_one_worker(in, sink, sep, config.max_line_bytes);
  } catch (const std::bad_alloc &) {
    return BatchStatus::OutOfMemory; // its output block: nothing was read
  }
#else
  return run_one_worker(in, sink, sep, config.max_line_bytes);
#endif
}

} // namespace quadsolve::cli
