// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct IAccPropServices;

namespace quadsolve::shell::win32 {

// Gives controls the names a screen reader announces for them (Dynamic
// Annotation of the accessible name). ole32 is loaded at run time: the
// program imports nothing beyond KERNEL32, USER32, GDI32 and the C
// runtime, and where the service is missing the window works the same,
// only without the names.
class AccessibleNames {
public:
  AccessibleNames();
  AccessibleNames(const AccessibleNames &) = delete;
  AccessibleNames &operator=(const AccessibleNames &) = delete;
  ~AccessibleNames();

  // False when the service is missing or refuses the name.
  bool set(HWND window, const std::wstring &name);
  // Takes the names off again; called while the windows still exist
  // (WM_DESTROY), since afterwards their handles may name other windows.
  void clear();

private:
  HMODULE ole_ = nullptr;
  bool com_started_ = false;
  IAccPropServices *services_ = nullptr;
  std::vector<HWND> named_;
};

} // namespace quadsolve::shell::win32
