// SPDX-License-Identifier: MIT
// Reads quadsolve.exe's windows from outside, as a test looks at them: run
// in the same Wine prefix, it prints one line a window, UTF-8, fields
// separated by tabs:
//   form     HWND CAPTION LEFT TOP RIGHT BOTTOM CLIENT_WIDTH CLIENT_HEIGHT OWNER_CLASS VISIBLE
//   control  NAME-ORDER CLASS TEXT LEFT TOP WIDTH HEIGHT (in the client area)
//   focus    CLASS TEXT-OR-ORDER
//   box      CAPTION TEXT HAS_STOP_ICON BUTTONS
// Carriage returns and line feeds in texts are written \r and \n.
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring &w) {
  if (w.empty()) {
    return {};
  }
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                      nullptr);
  std::string out;
  for (const char c : s) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out;
}

std::wstring text_of(HWND w) {
  wchar_t buf[4096] = {};
  SendMessageTimeoutW(w, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 2000,
                      nullptr);
  return buf;
}

std::wstring class_of(HWND w) {
  wchar_t buf[256] = {};
  GetClassNameW(w, buf, 256);
  return buf;
}

std::string out;

void line(const std::vector<std::string> &fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    out += fields[i];
    out += i + 1 < fields.size() ? '\t' : '\n';
  }
}

BOOL CALLBACK child(HWND w, LPARAM parent) {
  if (GetParent(w) != reinterpret_cast<HWND>(parent)) {
    return TRUE;
  }
  RECT r{};
  GetWindowRect(w, &r);
  MapWindowPoints(HWND_DESKTOP, reinterpret_cast<HWND>(parent), reinterpret_cast<POINT *>(&r), 2);
  line({"control", std::to_string(GetDlgCtrlID(w)), utf8(class_of(w)), utf8(text_of(w)),
        std::to_string(r.left), std::to_string(r.top), std::to_string(r.right - r.left),
        std::to_string(r.bottom - r.top)});
  return TRUE;
}

BOOL CALLBACK box_button(HWND w, LPARAM count) {
  if (class_of(w) == L"Button") {
    ++*reinterpret_cast<int *>(count);
  }
  return TRUE;
}

BOOL CALLBACK top_level(HWND w, LPARAM) {
  const std::wstring cls = class_of(w);
  if (cls == L"TForm1") {
    RECT r{};
    RECT c{};
    GetWindowRect(w, &r);
    GetClientRect(w, &c);
    const HWND owner = GetWindow(w, GW_OWNER);
    line({"form", utf8(text_of(w)), std::to_string(r.left), std::to_string(r.top),
          std::to_string(r.right), std::to_string(r.bottom), std::to_string(c.right),
          std::to_string(c.bottom), owner != nullptr ? utf8(class_of(owner)) : "",
          IsWindowVisible(w) != 0 ? "visible" : "hidden"});
    EnumChildWindows(w, child, reinterpret_cast<LPARAM>(w));
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info) != 0 &&
        info.hwndFocus != nullptr) {
      line({"focus", std::to_string(GetDlgCtrlID(info.hwndFocus)), utf8(class_of(info.hwndFocus))});
    }
  } else if (cls == L"TApplication") {
    line({"application", utf8(text_of(w)), IsWindowVisible(w) != 0 ? "visible" : "hidden"});
  } else if (cls == L"#32770" && IsWindowVisible(w) != 0) {
    int buttons = 0;
    EnumChildWindows(w, box_button, reinterpret_cast<LPARAM>(&buttons));
    const HWND text = GetDlgItem(w, 0xFFFF);
    const HWND icon = GetDlgItem(w, 1088);
    line({"box", utf8(text_of(w)), text != nullptr ? utf8(text_of(text)) : "",
          icon != nullptr ? "icon" : "no-icon", std::to_string(buttons)});
  }
  return TRUE;
}

} // namespace

int main() {
  EnumWindows(top_level, 0);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written,
            nullptr);
  return 0;
}
