// SPDX-License-Identifier: MIT
#include "options.h"

#include "batch.h"

#include <charconv>

namespace quadsolve::cli {

namespace {

// Decimal digits only, 1 to kMaxJobs: a sign, a blank or a fraction is a
// mistake worth telling, not a number to guess at.
std::optional<unsigned> parse_jobs(std::string_view text) {
  unsigned n = 0;
  const char *end = text.data() + text.size();
  if (text.empty() || text.front() < '0' || text.front() > '9') {
    return std::nullopt;
  }
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (ec != std::errc() || ptr != end || n == 0 || n > kMaxJobs) {
    return std::nullopt;
  }
  return n;
}

} // namespace

ParsedOptions parse_options(std::span<const std::string_view> args) {
  Options o;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (!arg.starts_with("--")) {
      break;
    }
    if (arg == "--help") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--batch") {
      o.batch = true;
    } else if (arg.starts_with("--separator=")) {
      const std::string_view value = arg.substr(std::string_view("--separator=").size());
      o.separator = DecimalSeparator::from_utf8(value);
      if (!o.separator) {
        return {std::nullopt, "invalid separator '" + std::string(value) +
                                  "': give one character that is not a digit of any "
                                  "script, '+', '-', 'e', 'E', '$', 'x', 'X', a blank or "
                                  "separator of any kind, or a control character"};
      }
    } else if (arg.starts_with("--jobs=")) {
      const std::string_view value = arg.substr(std::string_view("--jobs=").size());
      o.jobs = parse_jobs(value);
      if (!o.jobs) {
        return {std::nullopt, "invalid --jobs value '" + std::string(value) +
                                  "': give a whole number of workers from 1 to " +
                                  std::to_string(kMaxJobs)};
      }
    } else if (arg == "--jobs") {
      return {std::nullopt, "--jobs needs its number: --jobs=N"};
    } else {
      return {std::nullopt, "unknown option '" + std::string(arg) + "'"};
    }
  }
  o.coefficients.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  if (o.help || o.version) {
    return {o, {}};
  }
  if (o.batch && !o.coefficients.empty()) {
    return {std::nullopt, "--batch reads its coefficients from standard input"};
  }
  if (!o.batch && o.jobs) {
    return {std::nullopt, "--jobs applies to --batch only"};
  }
  if (!o.batch && o.coefficients.size() != 3) {
    return {std::nullopt, "expected 3 coefficients, got " + std::to_string(o.coefficients.size())};
  }
  return {o, {}};
}

} // namespace quadsolve::cli
