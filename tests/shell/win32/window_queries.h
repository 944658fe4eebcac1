// SPDX-License-Identifier: MIT
#pragma once

// What the tests read back from a window through the Win32 API, as any
// other program could.

#include <windows.h>

#include <algorithm>
#include <string>

namespace quadsolve::shell::win32 {

inline std::wstring text_of(HWND w) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
  return text;
}

inline std::wstring class_of(HWND w) {
  wchar_t name[64] = {};
  GetClassNameW(w, name, 64);
  return name;
}

// A control's bounds in its parent's client area.
inline RECT client_rect_of(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT *>(&r), 2);
  return r;
}

inline SIZE client_size(HWND w) {
  RECT r{};
  GetClientRect(w, &r);
  return {r.right, r.bottom};
}

// The client area's bounding box of the visible controls.
inline SIZE bounding_box(HWND form) {
  SIZE box{0, 0};
  for (HWND c = GetWindow(form, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    if ((GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE) != 0) {
      const RECT r = client_rect_of(c);
      box.cx = std::max(box.cx, r.right);
      box.cy = std::max(box.cy, r.bottom);
    }
  }
  return box;
}

} // namespace quadsolve::shell::win32
