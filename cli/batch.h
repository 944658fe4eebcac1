// SPDX-License-Identifier: MIT
#pragma once

#include "byte_io.h"
#include "solve.h"

namespace quadsolve::cli {

// LineTooLong: a line did not fit in memory; the lines before it are
// answered.
enum class BatchStatus { Ok, ReadError, WriteError, LineTooLong };

// Reads lines "A<TAB>B<TAB>C" (LF or CRLF; the last line may lack its line
// end) and writes one JSON object a line, in input order:
// clang-format off
//   1<TAB>-3<TAB>2      -> {"result":"Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00"}
//   abc<TAB>1<TAB>1     -> {"error":"EConvertError","message":"'abc' is not a valid floating point value"}
//   (an empty line 7)   -> {"error":"input","message":"line 7: expected 3 tab-separated fields, found 1"}
// clang-format on
// A UTF-8 byte-order mark at the very start of the input is skipped.
BatchStatus run_batch(ByteSource &in, ByteSink &sink, DecimalSeparator sep);

} // namespace quadsolve::cli
