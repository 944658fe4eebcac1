// SPDX-License-Identifier: MIT
// Reads quadsolve.exe's windows from outside, as a test looks at them, and
// acts on them as the window system would. Run in the same Wine prefix.
// Without arguments it prints one line a window, UTF-8, fields separated
// by tabs:
//   form     CAPTION LEFT TOP RIGHT BOTTOM CLIENT_WIDTH CLIENT_HEIGHT OWNER_CLASS VISIBLE
//            STATE(normal|maximized|minimized) APPWINDOW(0|1) ENABLED(0|1)
//   control  ID CLASS TEXT LEFT TOP WIDTH HEIGHT (in the client area)
//            FACE FONT_HEIGHT CHARSET BOLD(0|1) TABSTOP(0|1) STYLE EXSTYLE
//            SCREEN_LEFT SCREEN_TOP
//            (a font is another process's, so its fields read empty)
//   focus    ID CLASS
//   application CAPTION VISIBLE STATE
//   box      CAPTION TEXT HAS_STOP_ICON BUTTONS OWNER_CLASS
//   unanswered  (last, when a control's text could not be read: its
//            program did not answer within 2 s)
// Carriage returns and line feeds in texts are written \r and \n.
// Actions:
//   syscommand form|application CODE   posts WM_SYSCOMMAND
//   settingchange                      broadcasts WM_SETTINGCHANGE "intl"
//   size WIDTH HEIGHT                  asks the main window for that size
//   settext ID TEXT                    sets a control's text
//   box-ok                             clicks the error box's button
//   launch SHOW_STATE PROGRAM          starts PROGRAM with that show state,
//                                      waits for it, exits with its code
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

// Whether a control's text went unread: its program did not answer in
// time, which under emulation on a loaded machine it may not while it
// starts; the report then says so, and the test looks again.
bool unanswered = false;

// A control's text, which only its program can give (an edit control
// keeps its own).
std::wstring text_of(HWND w) {
  wchar_t buf[4096] = {};
  if (SendMessageTimeoutW(w, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG,
                          2000, nullptr) == 0) {
    unanswered = true;
  }
  return buf;
}

// A window's caption as the window system holds it and shows it in the
// title bar and on the taskbar, read without a message to its program.
std::wstring caption_of(HWND w) {
  wchar_t buf[4096] = {};
  InternalGetWindowText(w, buf, 4096);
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
  const POINT screen{r.left, r.top};
  MapWindowPoints(HWND_DESKTOP, reinterpret_cast<HWND>(parent), reinterpret_cast<POINT *>(&r), 2);
  LOGFONTW font{};
  const auto f = reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0));
  if (f != nullptr) {
    GetObjectW(f, sizeof font, &font);
  }
  const LONG style = GetWindowLongW(w, GWL_STYLE);
  const LONG ex_style = GetWindowLongW(w, GWL_EXSTYLE);
  line({"control", std::to_string(GetDlgCtrlID(w)), utf8(class_of(w)), utf8(text_of(w)),
        std::to_string(r.left), std::to_string(r.top), std::to_string(r.right - r.left),
        std::to_string(r.bottom - r.top), utf8(font.lfFaceName), std::to_string(font.lfHeight),
        std::to_string(font.lfCharSet), font.lfWeight >= FW_BOLD ? "1" : "0",
        (style & WS_TABSTOP) != 0 ? "1" : "0", std::to_string(static_cast<unsigned long>(style)),
        std::to_string(static_cast<unsigned long>(ex_style)), std::to_string(screen.x),
        std::to_string(screen.y)});
  return TRUE;
}

BOOL CALLBACK box_button(HWND w, LPARAM count) {
  if (class_of(w) == L"Button") {
    ++*reinterpret_cast<int *>(count);
  }
  return TRUE;
}

const char *state_of(HWND w) {
  if (IsZoomed(w) != 0) {
    return "maximized";
  }
  return IsIconic(w) != 0 ? "minimized" : "normal";
}

BOOL CALLBACK top_level(HWND w, LPARAM) {
  const std::wstring cls = class_of(w);
  if (cls == L"TForm1") {
    RECT r{};
    RECT c{};
    GetWindowRect(w, &r);
    GetClientRect(w, &c);
    const HWND owner = GetWindow(w, GW_OWNER);
    line({"form", utf8(caption_of(w)), std::to_string(r.left), std::to_string(r.top),
          std::to_string(r.right), std::to_string(r.bottom), std::to_string(c.right),
          std::to_string(c.bottom), owner != nullptr ? utf8(class_of(owner)) : "",
          IsWindowVisible(w) != 0 ? "visible" : "hidden", state_of(w),
          (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0 ? "1" : "0",
          IsWindowEnabled(w) != 0 ? "1" : "0"});
    EnumChildWindows(w, child, reinterpret_cast<LPARAM>(w));
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info) != 0 &&
        info.hwndFocus != nullptr) {
      line({"focus", std::to_string(GetDlgCtrlID(info.hwndFocus)), utf8(class_of(info.hwndFocus))});
    }
  } else if (cls == L"TApplication") {
    line({"application", utf8(caption_of(w)), IsWindowVisible(w) != 0 ? "visible" : "hidden",
          state_of(w)});
  } else if (cls == L"#32770" && IsWindowVisible(w) != 0) {
    int buttons = 0;
    EnumChildWindows(w, box_button, reinterpret_cast<LPARAM>(&buttons));
    const HWND text = GetDlgItem(w, 0xFFFF);
    const HWND icon = GetDlgItem(w, 1088);
    const HWND owner = GetWindow(w, GW_OWNER);
    line({"box", utf8(caption_of(w)), text != nullptr ? utf8(text_of(text)) : "",
          icon != nullptr ? "icon" : "no-icon", std::to_string(buttons),
          owner != nullptr ? utf8(class_of(owner)) : ""});
  }
  return TRUE;
}

BOOL CALLBACK click_box_button(HWND w, LPARAM) {
  if (class_of(w) == L"Button") {
    PostMessageW(w, BM_CLICK, 0, 0);
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK box_ok(HWND w, LPARAM) {
  if (class_of(w) == L"#32770" && IsWindowVisible(w) != 0) {
    EnumChildWindows(w, click_box_button, 0);
  }
  return TRUE;
}

int launch(int show_state, const wchar_t *program) {
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESHOWWINDOW;
  start.wShowWindow = static_cast<WORD>(show_state);
  PROCESS_INFORMATION process{};
  std::wstring command = std::wstring(L"\"") + program + L"\"";
  if (CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                     &process) == 0) {
    return 255;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 255;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

int act(int argc, wchar_t **argv) {
  const std::wstring action = argv[1];
  const HWND form = FindWindowW(L"TForm1", nullptr);
  const HWND application = FindWindowW(L"TApplication", nullptr);
  if (action == L"launch" && argc == 4) {
    return launch(_wtoi(argv[2]), argv[3]);
  }
  if (action == L"settingchange") {
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    return 0;
  }
  if (action == L"box-ok") {
    EnumWindows(box_ok, 0);
    return 0;
  }
  if (action == L"syscommand" && argc == 4) {
    const HWND target = std::wstring(argv[2]) == L"form" ? form : application;
    return PostMessageW(target, WM_SYSCOMMAND, static_cast<WPARAM>(wcstoul(argv[3], nullptr, 0)),
                        0) != 0
               ? 0
               : 1;
  }
  if (action == L"size" && argc == 4) {
    return SetWindowPos(form, nullptr, 0, 0, _wtoi(argv[2]), _wtoi(argv[3]),
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != 0
               ? 0
               : 1;
  }
  if (action == L"settext" && argc == 4) {
    const HWND control = GetDlgItem(form, _wtoi(argv[2]));
    return SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[3]),
                               SMTO_ABORTIFHUNG, 5000, nullptr) != 0
               ? 0
               : 1;
  }
  return 2;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  if (argc > 1) {
    return act(argc, argv);
  }
  EnumWindows(top_level, 0);
  if (unanswered) {
    line({"unanswered"});
  }
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written,
            nullptr);
  return 0;
}
