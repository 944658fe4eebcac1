// SPDX-License-Identifier: MIT
#pragma once

// quadsolve-cli's ends on Windows: UTF-16 arguments, standard streams in
// binary mode, and a console that shows Cyrillic.

#include "byte_io.h"

#include <string_view>

namespace quadsolve::cli {

// No CRLF translation and no Ctrl+Z end on standard input, output and
// error: the batch rules read CRLF themselves, and output is UTF-8 bytes.
void use_binary_standard_streams();

// Writes UTF-8 to a console as UTF-16 text (WriteConsoleW), so that the
// console shows it whatever its code page; to a file or a pipe as the bytes
// they are. A closed pipe is a write error.
class ConsoleOrFdSink final : public ByteSink {
public:
  explicit ConsoleOrFdSink(int fd);
  bool write(std::string_view data) override;

private:
  FdSink bytes_;
  void *console_ = nullptr; // the console's handle, when fd is one
};

} // namespace quadsolve::cli
