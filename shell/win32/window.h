// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace quadsolve::shell::win32 {

struct WindowDestroyer {
  void operator()(HWND window) const noexcept { DestroyWindow(window); }
};
// A window that is destroyed with its owner, also when the owner's
// construction throws halfway.
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

struct FontDeleter {
  void operator()(HFONT font) const noexcept { DeleteObject(font); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// A window's device context for a measurement, with one object selected
// into it; both are given back on destruction.
class WindowDC {
public:
  WindowDC(HWND window, HGDIOBJ selected) noexcept
      : window_(window), dc_(GetDC(window)), old_(SelectObject(dc_, selected)) {}
  WindowDC(const WindowDC &) = delete;
  WindowDC &operator=(const WindowDC &) = delete;
  ~WindowDC() {
    SelectObject(dc_, old_);
    ReleaseDC(window_, dc_);
  }
  [[nodiscard]] HDC get() const { return dc_; }

private:
  HWND window_;
  HDC dc_;
  HGDIOBJ old_;
};

// The base of the program's own windows: registers the window class once,
// ties the window to its object from WM_NCCREATE to WM_NCDESTROY, and owns
// the window, so that no message can reach an object that is gone. One
// on_… function a message in the derived classes, reached from on_message.
class Window {
public:
  Window(const Window &) = delete;
  Window &operator=(const Window &) = delete;
  [[nodiscard]] HWND handle() const { return window_.get(); }

protected:
  struct Class {
    const wchar_t *name = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
  };

  Window() = default;
  // Detaches the window from the object before destroying it: a derived
  // object that did not destroy its window itself (its construction threw)
  // is gone by now, and the window's last messages go to the system.
  virtual ~Window();

  // Registers c on its first use in the process, and makes the window,
  // whose messages reach on_message from WM_NCCREATE on. Throws
  // std::runtime_error when either fails.
  void create(const Class &c, DWORD ex_style, const wchar_t *caption, DWORD style, RECT bounds,
              HWND owner);
  // Destroys the window while the object is whole, so that its WM_DESTROY
  // is handled; derived classes call it first in their destructors.
  void destroy() noexcept;

  virtual LRESULT on_message(UINT message, WPARAM w, LPARAM l) = 0;
  [[nodiscard]] LRESULT default_handling(UINT message, WPARAM w, LPARAM l) const {
    return DefWindowProcW(window_.get(), message, w, l);
  }

private:
  static void register_once(const Class &c);
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  UniqueWindow window_;
};

} // namespace quadsolve::shell::win32
