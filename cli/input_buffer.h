// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace quadsolve::cli {

// Input not yet split into lines, in memory from malloc: realloc grows a
// large block by remapping its pages rather than by copying them, and pages
// past what has been read are never touched, so one long line costs about
// its own size.
class InputBuffer {
public:
  InputBuffer() = default;
  InputBuffer(const InputBuffer &) = delete;
  InputBuffer &operator=(const InputBuffer &) = delete;
  InputBuffer(InputBuffer &&other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  InputBuffer &operator=(InputBuffer &&other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
  }
  ~InputBuffer() { std::free(data_); }

  // At least n bytes of room; false when memory runs out (the buffer is
  // then as it was).
  bool reserve(std::size_t n) {
    if (n <= size_) {
      return true;
    }
    // Powers of two: however it is asked for, a line of a given length
    // ends up in the same size of buffer.
    const std::size_t grown = std::max(std::bit_ceil(n), size_ * 2);
    void *p = std::realloc(data_, grown);
    if (p == nullptr) {
      return false;
    }
    data_ = static_cast<char *>(p);
    size_ = grown;
    return true;
  }
  [[nodiscard]] char *data() const { return data_; }
  [[nodiscard]] std::size_t size() const { return size_; }

private:
  char *data_ = nullptr;
  std::size_t size_ = 0;
};

} // namespace quadsolve::cli
