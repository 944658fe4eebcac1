// SPDX-License-Identifier: MIT
#include "window.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace quadsolve::shell::win32 {

namespace {

std::runtime_error system_error(const char *what, const wchar_t *name) {
  const DWORD code = GetLastError();
  std::string text = what;
  for (const wchar_t *c = name; c != nullptr && *c != L'\0'; ++c) {
    text += static_cast<char>(*c < 0x80 ? *c : L'?');
  }
  return std::runtime_error(text + ": system error " + std::to_string(code));
}

} // namespace

void Window::register_once(const Class &c) {
  // Registered names, in this process; the program has two, tests a few.
  static std::vector<std::wstring> registered;
  if (std::find(registered.begin(), registered.end(), c.name) != registered.end()) {
    return;
  }
  WNDCLASSW wc{};
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = c.icon;
  wc.hCursor = c.cursor;
  wc.hbrBackground = c.background;
  wc.lpszClassName = c.name;
  if (RegisterClassW(&wc) == 0) {
    throw system_error("Cannot register window class ", c.name);
  }
  registered.emplace_back(c.name);
}

Window::~Window() {
  if (window_) {
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
    window_.reset();
  }
}

void Window::create(const Class &c, DWORD ex_style, const wchar_t *caption, DWORD style,
                    RECT bounds, HWND owner) {
  register_once(c);
  const HWND w = CreateWindowExW(ex_style, c.name, caption, style, bounds.left, bounds.top,
                                 bounds.right - bounds.left, bounds.bottom - bounds.top, owner,
                                 nullptr, GetModuleHandleW(nullptr), this);
  if (w == nullptr) {
    throw system_error("Cannot create window ", c.name);
  }
}

void Window::destroy() noexcept {
  if (window_) {
    // WM_NCDESTROY gives the handle up.
    DestroyWindow(window_.get());
  }
}

LRESULT CALLBACK Window::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    // Owned from its first message: a window that CreateWindowExW makes
    // and then fails is destroyed by the system, which WM_NCDESTROY tells.
    auto *self = static_cast<Window *>(reinterpret_cast<CREATESTRUCTW *>(l)->lpCreateParams);
    self->window_.reset(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto *self = reinterpret_cast<Window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) {
    return DefWindowProcW(window, message, w, l);
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // The window is gone: nothing to destroy any more.
    static_cast<void>(self->window_.release());
    return DefWindowProcW(window, message, w, l);
  }
  return self->on_message(message, w, l);
}

} // namespace quadsolve::shell::win32
