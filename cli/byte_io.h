// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quadsolve::cli {

// Where the tool reads and writes, so that tests can run it in-process.
class ByteSource {
public:
  virtual ~ByteSource() = default;
  // Reads up to n bytes; returns how many (0 at the end), or -1 on error.
  virtual std::ptrdiff_t read(char *buf, std::size_t n) = 0;
};

class ByteSink {
public:
  virtual ~ByteSink() = default;
  // Writes all of data; false on error.
  virtual bool write(std::string_view data) = 0;
};

class FdSource final : public ByteSource {
public:
  explicit FdSource(int fd) : fd_(fd) {}
  std::ptrdiff_t read(char *buf, std::size_t n) override;

private:
  int fd_;
};

class FdSink final : public ByteSink {
public:
  explicit FdSink(int fd) : fd_(fd) {}
  bool write(std::string_view data) override;

private:
  int fd_;
};

// Collects output and hands it to a sink in large blocks.
class OutputBuffer {
public:
  explicit OutputBuffer(ByteSink &sink);
  OutputBuffer(const OutputBuffer &) = delete;
  OutputBuffer &operator=(const OutputBuffer &) = delete;
  ~OutputBuffer() = default;

  void put(char c) {
    if (size_ == kBlock) {
      drain();
    }
    buf_[size_++] = c;
  }
  void put(std::string_view s);
  // Writes out what is held; false once any write has failed.
  bool flush();
  [[nodiscard]] bool failed() const { return failed_; }

private:
  void drain();
  ByteSink &sink_;
  static constexpr std::size_t kBlock = std::size_t{1} << 16;
  // Not filled in advance: a worker's buffer is first touched, and its
  // pages faulted in, by the worker that writes it.
  std::unique_ptr<char[]> buf_;
  std::size_t size_ = 0;
  bool failed_ = false;
};

} // namespace quadsolve::cli
