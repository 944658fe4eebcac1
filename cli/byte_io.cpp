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
#include <poll.h>
#include <unistd.h>
#define QUADSOLVE_READ ::read
#define QUADSOLVE_WRITE ::write
#endif

namespace quadsolve::cli {

namespace {
constexpr std::size_t kMaxSyscallBytes = std::size_t{1} << 30;

// Whether a read or write that failed with errno is worth trying again:
// interrupted by a signal, or the descriptor is non-blocking (as a parent
// may leave a pipe it shares, Node's child processes among them) and not
// ready yet, in which case this waits until it is.
bool try_again(int fd, bool reading) {
  if (errno == EINTR) {
    return true;
  }
#ifdef _WIN32
  (void)fd;
  (void)reading;
  return false;
#else
  if (errno != EAGAIN && errno != EWOULDBLOCK) {
    return false;
  }
  pollfd p{fd, static_cast<short>(reading ? POLLIN : POLLOUT), 0};
  while (::poll(&p, 1, -1) < 0) {
    if (errno != EINTR) {
      return false;
    }
  }
  return true;
#endif
}

} // namespace

std::ptrdiff_t FdSource::read(char *buf, std::size_t n) {
  for (;;) {
    const auto got = QUADSOLVE_READ(fd_, buf, static_cast<unsigned>(std::min(n, kMaxSyscallBytes)));
    if (got >= 0 || !try_again(fd_, true)) {
      return got;
    }
  }
}

bool FdSink::write(std::string_view data) {
  while (!data.empty()) {
    const auto put = QUADSOLVE_WRITE(
        fd_, data.data(), static_cast<unsigned>(std::min(data.size(), kMaxSyscallBytes)));
    if (put < 0) {
      if (try_again(fd_, false)) {
        continue;
      }
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

OutputBuffer::OutputBuffer(ByteSink &sink) : sink_(sink), buf_(new char[kBlock]) {}

void OutputBuffer::put(std::string_view s) {
  if (s.empty()) {
    return; // an empty view may carry a null pointer, which memcpy must not see
  }
  if (kBlock - size_ < s.size()) {
    drain();
    if (s.size() > kBlock) {
      failed_ = failed_ || !sink_.write(s);
      return;
    }
  }
  std::memcpy(buf_.get() + size_, s.data(), s.size());
  size_ += s.size();
}

void OutputBuffer::drain() {
  if (size_ != 0 && !failed_) {
    failed_ = !sink_.write({buf_.get(), size_});
  }
  size_ = 0;
}

bool OutputBuffer::flush() {
  drain();
  return !failed_;
}

} // namespace quadsolve::cli
