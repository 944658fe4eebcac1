// SPDX-License-Identifier: MIT
#pragma once

#include "byte_io.h"
#include "solve.h"

#include <functional>
#include <span>
#include <string_view>

namespace quadsolve::cli {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // a solve failed, or reading/writing did
inline constexpr int kExitUsage = 2;

struct Streams {
  ByteSource &in;
  ByteSink &out;
  ByteSink &err;
};

// The whole tool: args without the program name. locale_separator is asked
// only when no --separator is given.
int run_cli(std::span<const std::string_view> args, Streams io,
            const std::function<DecimalSeparator()> &locale_separator);

} // namespace quadsolve::cli
