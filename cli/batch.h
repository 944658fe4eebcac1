// SPDX-License-Identifier: MIT
#pragma once

#include "byte_io.h"
#include "solve.h"

#include <cstddef>
#include <limits>

namespace quadsolve::cli {

// LineTooLong: a line did not fit in memory; the lines before it are
// answered.
enum class BatchStatus { Ok, ReadError, WriteError, LineTooLong };

// The most workers --jobs may ask for.
inline constexpr unsigned kMaxJobs = 256;

struct BatchConfig {
  // Workers that solve lines side by side; 1 solves them on the calling
  // thread. Where the system has no threads, every value means 1.
  unsigned jobs = 1;
  // With several workers: the input is cut into chunks of whole lines of
  // about this many bytes (a line longer than that makes a chunk of its
  // own, uncopied).
  std::size_t chunk_bytes = std::size_t{1} << 17;
  // A line of which more than this many bytes arrive without its line end
  // is reported as too long, as when memory runs out.
  std::size_t max_line_bytes = std::numeric_limits<std::size_t>::max();
};

// Reads lines "A<TAB>B<TAB>C" (LF or CRLF; the last line may lack its line
// end) and writes one JSON object a line, in input order:
// clang-format off
//   1<TAB>-3<TAB>2      -> {"result":"Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00"}
//   abc<TAB>1<TAB>1     -> {"error":"EConvertError","message":"'abc' is not a valid floating point value"}
//   (an empty line 7)   -> {"error":"input","message":"line 7: expected 3 tab-separated fields, found 1"}
// clang-format on
// A UTF-8 byte-order mark at the very start of the input is skipped.
//
// With several workers the output is byte for byte what one writes. The
// reader cuts the input into chunks and numbers each chunk's first line;
// each worker answers a chunk of its own, and a chunk's answers go out as
// soon as every earlier chunk's have, the rest are held meanwhile. With
// jobs 4 and 128 KiB chunks on an input of 10 MB:
//   at most 8 chunks are in flight (2 a worker), each holding its input
//   and at most 2 MiB of answers (16 times the chunk) while it waits its
//   turn: memory stays near 17 MiB for any input size; a 50 MB line is one
//   chunk, read in place, whose answer is written as it is made.
// Workers are started as chunks arrive faster than the ones running can
// take them: a small input, or one typed line by line, uses one. A chunk
// is handed over as soon as a read returns less than was asked for, so
// answers to lines that trickle in through a pipe are not held back.
// Reading, writing and too-long lines fail as with one worker: the lines
// before the failure are answered and written (a write failure stops all
// workers), with the same status.
BatchStatus run_batch(ByteSource &in, ByteSink &sink, DecimalSeparator sep,
                      const BatchConfig &config = {});

} // namespace quadsolve::cli
