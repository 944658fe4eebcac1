// SPDX-License-Identifier: MIT
#include "cli.h"
#include "system_separator.h"

#include <csignal>
#include <string_view>
#include <vector>

int main(int argc, char **argv) {
#ifdef SIGPIPE
  // A closed pipe is reported as a write error with exit code 1.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  quadsolve::cli::FdSource in(0);
  quadsolve::cli::FdSink out(1);
  quadsolve::cli::FdSink err(2);
  return quadsolve::cli::run_cli(args, {in, out, err}, quadsolve::system_decimal_separator);
}
