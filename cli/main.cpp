// SPDX-License-Identifier: MIT
#include "cli.h"
#include "system_separator.h"

#ifndef __wasi__
#include <csignal>
#endif
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include "wide_text.h"
#include "windows_console.h"

// Windows hands the arguments over as UTF-16; the tool works in UTF-8.
int wmain(int argc, wchar_t **argv) {
  std::vector<std::string> utf8;
  utf8.reserve(static_cast<std::size_t>(argc));
  for (int i = 1; i < argc; ++i) {
    utf8.push_back(quadsolve::utf8_from_wide(argv[i]));
  }
  const std::vector<std::string_view> args(utf8.begin(), utf8.end());
  quadsolve::cli::use_binary_standard_streams();
  quadsolve::cli::FdSource in(0);
  quadsolve::cli::ConsoleOrFdSink out(1);
  quadsolve::cli::ConsoleOrFdSink err(2);
  return quadsolve::cli::run_cli(args, {in, out, err}, quadsolve::system_decimal_separator);
}

#else

int main(int argc, char **argv) {
  // A closed pipe is reported as a write error with exit code 1. WASI has
  // no signals: there such a write fails by itself.
#ifndef __wasi__
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  quadsolve::cli::FdSource in(0);
  quadsolve::cli::FdSink out(1);
  quadsolve::cli::FdSink err(2);
  return quadsolve::cli::run_cli(args, {in, out, err}, quadsolve::system_decimal_separator);
}

#endif
