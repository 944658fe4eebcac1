// SPDX-License-Identifier: MIT
#include "windows_console.h"

#include "wide_text.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

namespace quadsolve::cli {

// Switches descriptors 0 to 2 to binary mode, and provides a sink that settles once, at
// construction, whether write converts to UTF-16 for a console or hands the bytes on.
void use_binary_standard_streams() {
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
}

ConsoleOrFdSink::ConsoleOrFdSink(int fd) : bytes_(fd) {
  auto *const handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  // GetConsoleMode fails for a file or a pipe, which leaves console_ null.
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0) {
    console_ = handle;
  }
}

bool ConsoleOrFdSink::write(std::string_view data) {
  if (console_ == nullptr) {
    return bytes_.write(data);
  }
  // The tool writes whole lines, so no character is split between calls.
  const std::wstring wide = wide_from_utf8(data);
  std::size_t done = 0;
  // One call may take only part of the text, so done advances in UTF-16 units, not bytes of data;
  // empty text succeeds without a call.
  while (done < wide.size()) {
    DWORD written = 0;
    if (WriteConsoleW(static_cast<HANDLE>(console_), wide.data() + done,
                      static_cast<DWORD>(wide.size() - done), &written, nullptr) == 0 ||
        written == 0) {
      // Success with nothing written also ends here, since done would never advance.
      return false;
    }
    done += written;
  }
  return true;
}

} // namespace quadsolve::cli
