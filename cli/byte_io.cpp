// SPDX-License-Identifier: MIT
#include "byte_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#define QUADSOLVE_READ _read
#define QUADSOLVE_WRITE _write
#else
#include <unistd.h>
#define QUADSOLVE_READ ::read
#define QUADSOLVE_WRITE ::write
#endif

namespace quadsolve::cli {

namespace {
constexpr std::size_t kOutputBlock = std::size_t{1} << 16;
constexpr std::size_t kMaxSyscallBytes = std::size_t{1} << 30;
} // namespace

std::ptrdiff_t FdSource::read(char *buf, std::size_t n) {
  for (;;) {
    const auto got = QUADSOLVE_READ(fd_, buf, static_cast<unsigned>(std::min(n, kMaxSyscallBytes)));
    if (got >= 0 || errno != EINTR) {
      return got;
    }
  }
}

bool FdSink::write(std::string_view data) {
  while (!data.empty()) {
    const auto put = QUADSOLVE_WRITE(
        fd_, data.data(), static_cast<unsigned>(std::min(data.size(), kMaxSyscallBytes)));
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

OutputBuffer::OutputBuffer(ByteSink &sink) : sink_(sink), buf_(kOutputBlock, '\0') {}

void OutputBuffer::put(std::string_view s) {
  if (s.empty()) {
    return; // an empty view may carry a null pointer, which memcpy must not see
  }
  if (buf_.size() - size_ < s.size()) {
    drain();
    if (s.size() > buf_.size()) {
      failed_ = failed_ || !sink_.write(s);
      return;
    }
  }
  std::memcpy(buf_.data() + size_, s.data(), s.size());
  size_ += s.size();
}

void OutputBuffer::drain() {
  if (size_ != 0 && !failed_) {
    failed_ = !sink_.write({buf_.data(), size_});
  }
  size_ = 0;
}

bool OutputBuffer::flush() {
  drain();
  return !failed_;
}

} // namespace quadsolve::cli
