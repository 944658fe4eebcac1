// SPDX-License-Identifier: MIT
#include "cli.h"

#include "batch.h"
#include "options.h"
#include "processors.h"
#include "solve.h"
#include "utf8.h"
#include "version.h"

#include <algorithm>
#include <string>

namespace quadsolve::cli {

namespace {

// Serves twice: after the reason in usage_error, and as the head of the --help output.
constexpr std::string_view kUsage =
    "usage: quadsolve-cli [--separator=C] [--] A B C\n"
    "       quadsolve-cli [--separator=C] [--jobs=N] --batch < lines\n"
    "       quadsolve-cli --help | --version\n";

// The limit of 256 is spelled out in both variants of the --jobs text, so it has to be changed
// together with kMaxJobs.
constexpr std::string_view kHelp =
    "Solves a*x^2 + b*x + c = 0 and prints the discriminant and the real roots.\n"
    "A may have a fraction and an exponent; B and C are 32-bit integers\n"
    "(decimal, or hexadecimal after $, x or 0x).\n"
    "\n"
    "  --separator=C  decimal separator for reading A and for the output\n"
    "                 (default: the decimal point of the user's locale)\n"
    "  --batch        read lines A<TAB>B<TAB>C from standard input and write\n"
    "                 one JSON object a line: {\"result\":...} or\n"
    "                 {\"error\":KIND,\"message\":...}\n"
#ifdef QUADSOLVE_CLI_THREADS
    "  --jobs=N       with --batch: solve on N workers side by side, 1 to 256\n"
    "                 (default: the processors the program may run on); the\n"
    "                 output is the same whatever N is\n"
#else
    "  --jobs=N       with --batch: 1 to 256; this system has no threads, so\n"
    "                 the lines are solved one by one whatever N is\n"
#endif
    "  --             end of options: every argument after it is a coefficient\n"
    "\n"
    "Exit status: 0 solved (in batch mode: every line answered), 1 the solve\n"
    "failed or input/output failed, 2 bad usage.\n";

// The result of the write is ignored: the exit status is 2 even when the message cannot be
// delivered.
int usage_error(ByteSink &err, std::string_view why) {
  std::string text = "quadsolve-cli: ";
  text.append(why).append("\n").append(kUsage);
  err.write(text);
  return kExitUsage;
}

// Joins text and line end first, so that the sink gets the whole line in one write call.
bool write_line(ByteSink &sink, std::string_view text) {
  std::string line(text);
  line += '\n';
  return sink.write(line);
}

int write_output(Streams io, std::string_view text) {
  if (!write_line(io.out, text)) {
    io.err.write("quadsolve-cli: error writing standard output\n");
    return kExitFailure;
  }
  return kExitOk;
}

// Turns the outcome of a batch into a message and an exit code. A line that could not be solved
// has been answered with an error object and still counts as Ok, so it does not make the exit
// status 1.
int batch_exit_code(BatchStatus status, ByteSink &err) {
  switch (status) {
  case BatchStatus::Ok:
    return kExitOk;
  case BatchStatus::ReadError:
    err.write("quadsolve-cli: error reading standard input\n");
    return kExitFailure;
  case BatchStatus::LineTooLong:
    err.write("quadsolve-cli: a line of standard input is too long to hold in memory\n");
    return kExitFailure;
  case BatchStatus::OutOfMemory:
    err.write("quadsolve-cli: out of memory\n");
    return kExitFailure;
  // Leaves the switch for the code after it, so that the function returns a value on every path
  // without a default label, which would keep compilers from warning about an unhandled status.
  case BatchStatus::WriteError:
    break;
  }
  err.write("quadsolve-cli: error writing standard output\n");
  return kExitFailure;
}

} // namespace

// The order of the checks matters: bad options end the run first, then help and version are
// answered, before any coefficient is checked, the locale is asked or input is read. With both
// flags set, help wins.
int run_cli(std::span<const std::string_view> args, Streams io,
            const std::function<DecimalSeparator()> &locale_separator) {
  const ParsedOptions parsed = parse_options(args);
  if (!parsed.options) {
    return usage_error(io.err, parsed.error);
  }
  const Options &o = *parsed.options;
  if (o.help) {
    return write_output(io, std::string(kUsage) + "\n" + std::string(kHelp));
  }
  if (o.version) {
    return write_output(io, std::string("quadsolve-cli ") + kVersion);
  }
  // An empty list passes this check, so it does not stand in the way of a batch run without
  // coefficients.
  if (!std::all_of(o.coefficients.begin(), o.coefficients.end(), is_valid_utf8)) {
    return usage_error(io.err, "coefficients must be UTF-8 text");
  }
  const DecimalSeparator sep = o.separator ? *o.separator : locale_separator();
  if (o.batch) {
    BatchConfig config;
    // Only the default is capped here: on 384 usable processors it becomes 256, while an explicit
    // --jobs value is passed on as parsed.
    config.jobs = o.jobs ? *o.jobs : std::min(usable_processors(), kMaxJobs);
    return batch_exit_code(run_batch(io.in, io.out, sep, config), io.err);
  }
  // The three elements are read without a check of the count, so parse_options must have made sure
  // of them whenever batch is off.
  const std::string_view a = o.coefficients[0];
  const std::string_view b = o.coefficients[1];
  const std::string_view c = o.coefficients[2];
  const SolveResult result = try_solve(a, b, c, sep);
  if (!result.ok()) {
    // A failed solve writes only to the error stream; standard output stays empty.
    write_line(io.err, report_text(result.message().str()));
    return kExitFailure;
  }
  std::string text(result.text());
  // The result separates its lines with '\r', which a terminal would show on top of each other.
  // "Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00" becomes three lines, and
  // write_output adds the last line end.
  std::replace(text.begin(), text.end(), '\r', '\n');
  return write_output(io, text);
}

} // namespace quadsolve::cli
