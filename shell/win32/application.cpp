// SPDX-License-Identifier: MIT
#include "application.h"

#include "failure.h"
#include "handler_guard.h"
#include "startup_failure.h"
#include "title_rule.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

namespace quadsolve::shell::win32 {

namespace {

// Set while the application object lives, for the handlers.
TApplication *the_application = nullptr;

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
  reread_separator();
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // The taskbar button: shown at no size at the centre of the screen while
  // the program runs, the owner of the main window, which so has no button
  // of its own.
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
  const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
  create({.name = L"TApplication", .icon = LoadIconW(instance, L"MAINICON")}, 0, title_.c_str(),
         WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, {x, y, x, y},
         nullptr);
  if (const HMENU menu = GetSystemMenu(handle(), FALSE)) {
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MOVE, MF_BYCOMMAND);
  }
  taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
  the_application = this;
}

TApplication::~TApplication() {
  destroy_form();
  destroy();
  if (the_application == this) {
    the_application = nullptr;
  }
}

TApplication &TApplication::instance() { return *the_application; }

void TApplication::reread_separator() {
  // The separator is read from the user's locale by name, whatever the
  // thread's; the thread's locale goes back to the user's default so that
  // what else on this thread formats by it (the system's own texts and
  // conversions) follows the changed settings as well.
  SetThreadLocale(GetUserDefaultLCID());
  separator_ = separator_source_();
}

void TApplication::create_form(TForm1::Options options) {
  form_ = std::make_unique<TForm1>(handle(), options);
  Form1 = form_.get();
}

void TApplication::destroy_form() {
  Form1 = nullptr;
  form_.reset();
}

bool TApplication::start_guarded(const std::function<void()> &step) noexcept {
  const std::wstring path = executable_path();
  const std::wstring module = path.substr(path.find_last_of(L"\\/") + 1);
  // The address is that of the start-up step's call: C++ keeps no record
  // of where a failure was raised.
  const std::optional<std::string> text = startup_failure(
      step, utf8_from_wide(module), reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
  if (!text) {
    return true;
  }
  const std::wstring wide = wide_from_utf8(*text);
  const std::wstring caption = wide_from_utf8(kApplicationErrorCaption);
  MessageBoxW(nullptr, wide.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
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
    ShowWindow(handle(), SW_SHOWMINNOACTIVE);
    return;
  }
  // Not ShowWindow with a "normal" state, which Windows would replace by
  // the start-up state on the program's first call.
  SetWindowPos(handle(), nullptr, 0, 0, 0, 0,
               SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  form_->show(state == SW_SHOWMAXIMIZED);
}

int TApplication::run() {
  show_as_started();
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Tab, Shift+Tab, Space and Enter on a focused button, as in a dialog.
    if (form_ && IsDialogMessageW(form_->handle(), &msg) != 0) {
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  destroy_form();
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
  const HWND anchor = active != nullptr ? active : (form_ ? form_->handle() : nullptr);
  const HMONITOR wanted = MonitorFromWindow(anchor, MONITOR_DEFAULTTONEAREST);
  if (anchor != nullptr && wanted != MonitorFromWindow(handle(), MONITOR_DEFAULTTONEAREST)) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(wanted, &monitor) != 0) {
      const RECT &work = monitor.rcWork;
      SetWindowPos(handle(), nullptr, (work.left + work.right) / 2, (work.top + work.bottom) / 2, 0,
                   0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  for (const HWND w : disabled) {
    EnableWindow(w, FALSE);
  }
  const std::wstring text = wide_from_utf8(report_text(utf8_message));
  MessageBoxW(handle(), text.c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
  for (const HWND w : disabled) {
    EnableWindow(w, TRUE);
  }
  if (active != nullptr) {
    SetActiveWindow(active);
  }
}

LRESULT TApplication::on_message(UINT message, WPARAM w, LPARAM l) {
  // WM_WININICHANGE is WM_SETTINGCHANGE under its older name: one message.
  if (message == WM_SETTINGCHANGE || message == taskbar_created_) {
    reread_separator();
  }
  switch (message) {
  case WM_SYSCOMMAND:
    return on_syscommand(w, l);
  case WM_CLOSE:
    return on_close();
  default:
    return default_handling(message, w, l);
  }
}

LRESULT TApplication::on_syscommand(WPARAM w, LPARAM l) {
  // Restoring the taskbar button restores the main window.
  if (form_ && (w & 0xFFF0U) == SC_RESTORE) {
    ShowWindow(handle(), SW_RESTORE);
    ShowWindow(form_->handle(), SW_SHOW);
    SetForegroundWindow(form_->handle());
    return 0;
  }
  return default_handling(WM_SYSCOMMAND, w, l);
}

LRESULT TApplication::on_close() {
  // The taskbar button's Close closes the main window, which ends the
  // program; the application window is destroyed after the loop.
  if (form_) {
    PostMessageW(form_->handle(), WM_CLOSE, 0, 0);
    return 0;
  }
  return default_handling(WM_CLOSE, 0, 0);
}

void report_guarded(const std::function<void()> &handler) noexcept {
  if (const std::optional<CaughtFailure> failure = run_guarded(handler)) {
    TApplication::instance().report_failure(failure->message);
  }
}

} // namespace quadsolve::shell::win32
