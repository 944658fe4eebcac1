// SPDX-License-Identifier: MIT
#include "application.h"

#include "failure.h"
#include "startup_failure.h"
#include "tform1.h"
#include "title_rule.h"

#include <array>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>
#include <vector>

namespace quadsolve::shell::win32 {

namespace {

TApplication *the_application = nullptr;

// Precision 64, rounding to nearest, every exception masked: the solver
// tells its failures apart itself, at each store and division.
void set_floating_point_rules() {
  constexpr unsigned short kExtendedToNearestMasked = 0x037F;
  __asm__ __volatile__("fninit\n\tfldcw %0" : : "m"(kExtendedToNearestMasked));
}

std::wstring executable_path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring make_title() {
  const std::wstring path = executable_path();
  const std::u16string title =
      title_from_path(std::u16string(path.begin(), path.end()), [](std::u16string_view rest) {
        std::wstring lower(rest.begin(), rest.end());
        if (!lower.empty()) {
          CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
        }
        return std::u16string(lower.begin(), lower.end());
      });
  return {title.begin(), title.end()};
}

constexpr wchar_t kWindowClass[] = L"TApplication";

std::string class_name_of(const std::exception &e) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(typeid(e).name());
}

// Adds each visible, enabled window to the list in list.
BOOL CALLBACK collect_enabled(HWND w, LPARAM list) {
  if (IsWindowVisible(w) != 0 && IsWindowEnabled(w) != 0) {
    reinterpret_cast<std::vector<HWND> *>(list)->push_back(w);
  }
  return TRUE;
}

} // namespace

TApplication::TApplication(SeparatorSource source)
    : title_(make_title()), separator_source_(source) {
  set_floating_point_rules();
  reread_separator();
  the_application = this;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = window_procedure;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, L"MAINICON");
  wc.lpszClassName = kWindowClass;
  RegisterClassW(&wc);
  // The taskbar button: shown at no size at the centre of the screen while
  // the program runs, the owner of the main window, which so has no button
  // of its own.
  window_ = CreateWindowExW(0, kWindowClass, title_.c_str(),
                            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0,
                            0, nullptr, nullptr, instance, nullptr);
  if (const HMENU menu = GetSystemMenu(window_, FALSE)) {
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MOVE, MF_BYCOMMAND);
  }
  taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
}

TApplication::~TApplication() {
  if (window_ != nullptr) {
    DestroyWindow(window_);
  }
  the_application = nullptr;
}

TApplication &TApplication::instance() { return *the_application; }

void TApplication::reread_separator() {
  // The thread's locale may have been set to another one since the last
  // reading; the user's own settings are what counts.
  SetThreadLocale(GetUserDefaultLCID());
  separator_ = separator_source_();
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
void TApplication::create_form() { Form1 = new TForm1(window_); }

bool TApplication::start_guarded(const std::function<void()> &step) noexcept {
  std::string class_name;
  std::string message;
  try {
    step();
    return true;
  } catch (const Failure &e) {
    class_name = e.kind_name();
    message = e.what();
  } catch (const std::exception &e) {
    class_name = class_name_of(e);
    message = e.what();
  } catch (...) {
    class_name = "Exception";
    message = "Unknown failure";
  }
  // The address is that of the start-up step's call: C++ keeps no record
  // of where a failure was raised.
  const std::wstring path = executable_path();
  const std::wstring module = path.substr(path.find_last_of(L"\\/") + 1);
  const std::wstring text = wide_from_utf8(application_error_text(
      class_name, utf8_from_wide(module),
      reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)), message));
  MessageBoxW(nullptr, text.c_str(), L"Application Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  return false;
}

void TApplication::show_as_started() {
  STARTUPINFOW start{};
  start.cb = sizeof start;
  GetStartupInfoW(&start);
  const WORD state =
      (start.dwFlags & STARTF_USESHOWWINDOW) != 0 ? start.wShowWindow : SW_SHOWNORMAL;
  if (state == SW_SHOWMINNOACTIVE) {
    // The whole application as its taskbar button only; restoring it
    // shows the main window.
    ShowWindow(window_, SW_SHOWMINNOACTIVE);
    return;
  }
  // Not ShowWindow with a "normal" state, which Windows would replace by
  // the start-up state on the program's first call.
  SetWindowPos(window_, nullptr, 0, 0, 0, 0,
               SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  Form1->show(state == SW_SHOWMAXIMIZED);
}

int TApplication::run() {
  show_as_started();
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Tab, Shift+Tab, Space and Enter on a focused button, as in a dialog.
    if (Form1 != nullptr && IsDialogMessageW(Form1->handle(), &msg) != 0) {
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  delete Form1;
  Form1 = nullptr;
  return static_cast<int>(msg.wParam);
}

void TApplication::report_failure(const std::string &utf8_message) {
  if (const HWND capture = GetCapture()) {
    SendMessageW(capture, WM_CANCELMODE, 0, 0);
  }
  // Modal for the whole program: every other visible, enabled window of
  // this thread is disabled while the box is up.
  std::vector<HWND> disabled;
  EnumThreadWindows(GetCurrentThreadId(), collect_enabled, reinterpret_cast<LPARAM>(&disabled));
  const HWND active = GetActiveWindow();
  // The box opens on the monitor of the window that was active, as boxes
  // open on their owner's: the application window moves to that monitor's
  // centre when it stands on another.
  const HWND anchor = active != nullptr ? active : (Form1 != nullptr ? Form1->handle() : nullptr);
  const HMONITOR wanted = MonitorFromWindow(anchor, MONITOR_DEFAULTTONEAREST);
  if (anchor != nullptr && wanted != MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST)) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(wanted, &monitor) != 0) {
      const RECT &work = monitor.rcWork;
      SetWindowPos(window_, nullptr, (work.left + work.right) / 2, (work.top + work.bottom) / 2, 0,
                   0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  for (const HWND w : disabled) {
    EnableWindow(w, FALSE);
  }
  const std::wstring text = wide_from_utf8(report_text(utf8_message));
  MessageBoxW(window_, text.c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
  for (const HWND w : disabled) {
    EnableWindow(w, TRUE);
  }
  if (active != nullptr) {
    SetActiveWindow(active);
  }
}

LRESULT CALLBACK TApplication::window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  TApplication *app = the_application;
  if (app != nullptr && (message == WM_SETTINGCHANGE || message == app->taskbar_created_)) {
    // WM_SETTINGCHANGE is WM_WININICHANGE's other name.
    app->reread_separator();
  }
  if (app != nullptr && message == WM_SYSCOMMAND && Form1 != nullptr) {
    // Restoring the taskbar button restores the main window.
    if ((w & 0xFFF0U) == SC_RESTORE) {
      ShowWindow(window, SW_RESTORE);
      ShowWindow(Form1->handle(), SW_SHOW);
      SetForegroundWindow(Form1->handle());
      return 0;
    }
  }
  if (message == WM_CLOSE && Form1 != nullptr) {
    // The taskbar button's Close closes the main window, which ends the
    // program; the application window is destroyed after the loop.
    PostMessageW(Form1->handle(), WM_CLOSE, 0, 0);
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

void run_guarded(const std::function<void()> &handler) noexcept {
  std::string message;
  try {
    handler();
    return;
  } catch (const std::exception &e) {
    message = e.what();
  } catch (...) {
    message = "Unknown failure";
  }
  TApplication::instance().report_failure(message);
}

} // namespace quadsolve::shell::win32
