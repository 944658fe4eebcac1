// SPDX-License-Identifier: MIT
#pragma once

// In-memory ends for the tool's input and output, for the tests and the
// benchmarks.

#include "byte_io.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace quadsolve::cli {

class StringSource final : public ByteSource {
public:
  explicit StringSource(std::string data, std::size_t chunk = 1 << 16)
      : data_(std::move(data)), chunk_(chunk) {}
  // At most chunk bytes a call, as a pipe hands them over.
  std::ptrdiff_t read(char *buf, std::size_t n) override {
    const std::size_t k = std::min({n, chunk_, data_.size() - pos_});
    if (k != 0) {
      std::memcpy(buf, data_.data() + pos_, k);
    }
    pos_ += k;
    return static_cast<std::ptrdiff_t>(k);
  }

private:
  std::string data_;
  std::size_t pos_ = 0;
  std::size_t chunk_;
};

class StringSink final : public ByteSink {
public:
  bool write(std::string_view data) override {
    text += data;
    return true;
  }
  std::string text;
};

} // namespace quadsolve::cli
