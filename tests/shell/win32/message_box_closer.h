// SPDX-License-Identifier: MIT
#pragma once

#include "window_queries.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace quadsolve::shell::win32 {

// Waits, on a thread of its own, for a message box of one caption, reads
// its text, runs while_shown and dismisses it with OK: the box's own loop
// holds the thread under test until then. join() waits for it to finish,
// at most ten seconds after the start.
class MessageBoxCloser {
public:
  explicit MessageBoxCloser(std::wstring caption, std::function<void()> while_shown = {})
      : caption_(std::move(caption)), while_shown_(std::move(while_shown)),
        thread_([this] { close_when_shown(); }) {}
  MessageBoxCloser(const MessageBoxCloser &) = delete;
  MessageBoxCloser &operator=(const MessageBoxCloser &) = delete;
  ~MessageBoxCloser() { join(); }

  void join() {
    if (thread_.joinable()) {
      thread_.join();
    }
  }
  // After join(): the shown box's caption and text; empty when none was
  // shown.
  [[nodiscard]] const std::wstring &caption() const { return shown_caption_; }
  [[nodiscard]] const std::wstring &text() const { return text_; }

private:
  void close_when_shown() {
    HWND box = nullptr;
    for (int i = 0; i < 200 && box == nullptr; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      box = FindWindowW(L"#32770", caption_.c_str());
    }
    if (box == nullptr) {
      return;
    }
    shown_caption_ = text_of(box);
    // The box's message text is the static of id 0xFFFF.
    text_ = text_of(GetDlgItem(box, 0xFFFF));
    if (while_shown_) {
      while_shown_();
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }

  std::wstring caption_;
  std::function<void()> while_shown_;
  std::wstring shown_caption_;
  std::wstring text_;
  std::thread thread_; // last: it starts once the rest is in place
};

} // namespace quadsolve::shell::win32
