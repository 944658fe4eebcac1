// SPDX-License-Identifier: MIT
#include "options.h"

#include "batch.h"
#include "utf8.h"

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

// An argument as a usage error quotes it: valid UTF-8 as it stands, and
// every byte of what is not as \xNN, so that a stray byte reaches the
// terminal as text the user can read and not as a broken character.
std::string quoted(std::string_view arg) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string out;
  out.reserve(arg.size() + 2);
  out += '\'';
  while (!arg.empty()) {
    const DecodedChar c = decode_utf8(arg);
    if (c.well_formed) {
      out.append(arg.substr(0, c.length));
    } else {
      for (const char byte : arg.substr(0, c.length)) {
        const auto b = static_cast<unsigned char>(byte);
        out.append("\\x").append(1, kHex[b >> 4]).append(1, kHex[b & 0xF]);
      }
    }
    arg.remove_prefix(c.length);
  }
  out += '\'';
  return out;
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
        return {std::nullopt, "invalid separator " + quoted(value) +
                                  ": give one character that is not a digit of any "
                                  "script, '+', '-', 'e', 'E', '$', 'x', 'X', a blank or "
                                  "separator of any kind, a combining mark, a format "
                                  "character, or a control character"};
      }
    } else if (arg.starts_with("--jobs=")) {
      const std::string_view value = arg.substr(std::string_view("--jobs=").size());
      o.jobs = parse_jobs(value);
      if (!o.jobs) {
        return {std::nullopt, "invalid --jobs value " + quoted(value) +
                                  ": give a whole number of workers from 1 to " +
                                  std::to_string(kMaxJobs)};
      }
    } else if (arg == "--jobs") {
      return {std::nullopt, "--jobs needs its number: --jobs=N"};
    } else {
      return {std::nullopt, "unknown option " + quoted(arg)};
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
