// SPDX-License-Identifier: MIT
#pragma once

#include "byte_io.h"
#include "solve.h"

#include <cstddef>
#include <limits>

namespace quadsolve::cli {

// LineTooLong: a line did not fit in memory; OutOfMemory: not even one
// worker's buffers did, before anything was read. The lines before the
// failure are answered.
enum class BatchStatus { Ok, ReadError, WriteError, LineTooLong, OutOfMemory };

// The most workers --jobs may ask for.
inline constexpr unsigned kMaxJobs = 256;

struct BatchConfig {
  // Workers that solve lines side by side; 1 solves them on the calling
  // thread. Where the system has no threads, every value means 1.
  unsigned jobs = 1;
  // With several workers: the input is cut into chunks of whole lines of
  // about this many bytes; a line of up to 8 times that makes a chunk of
  // its own, and a longer one is answered by the reader, uncopied.
  std::size_t chunk_bytes = std::size_t{1} << 13;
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
// A UTF-8 byte-order mark at the very start of the input is skipped. The
// answers to each read are written before the next read: a program that
// writes a line and waits for its answer gets it.
//
// With several workers the output is byte for byte what one writes. The
// reader cuts the input into chunks of whole lines, numbering each chunk's
// first line as it counts the line ends; each worker answers a chunk of
// its own, and the reader is one of the jobs: when every place for a chunk
// is taken, it answers one itself instead of waiting. The earliest chunk
// not yet written writes its answers as it makes them; the others hold
// theirs until every earlier chunk's are out, and a chunk whose held
// answers reach 16 times its size waits its turn. So with jobs 4 and 8 KiB
// chunks, on 10 MB or 10 GB of input:
//   at most 8 chunks in flight (2 a worker) and 2 with the reader, each
//   with room for 64 KiB of input and 128 KiB of held answers, and a
//   64 KiB output block a worker: about 2.2 MiB at most, whatever the
//   input's size or the answers' length. A 50 MB line grows the reader's
//   chunk, is read in place, never copied, and its answer is written as
//   it is made.
// Workers are started only as chunks come faster than the running ones
// take them: a small input, or one typed line by line, uses one. The
// whole lines of each read go out at once, so lines that trickle in are
// not kept waiting for a chunk to fill. A line longer than a chunk's room
// is answered by the reader itself, in place, once the answers before it
// are out: it costs what it costs one worker. When memory runs short, the
// batch goes on with the chunks and workers it has; when there is none
// even for a chunk, the reader ends the workers and goes on alone, as one
// worker would. Reading, writing and too-long lines fail as with one
// worker: the lines before the failure are answered and written, with the
// same status; a failed write stops every worker.
BatchStatus run_batch(ByteSource &in, ByteSink &sink, DecimalSeparator sep,
                      const BatchConfig &config = {});

} // namespace quadsolve::cli
