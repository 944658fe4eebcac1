// SPDX-License-Identifier: MIT
#pragma once

#include "solve.h"
#include "system_separator.h"
#include "tform1.h"
#include "wide_text.h"
#include "window.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace quadsolve::shell::win32 {

// The application object: the title, the user's decimal separator, the
// hidden application window (the taskbar button, the owner of the main
// window and of every error report), the main window's life, the event
// loop and the error report.
class TApplication final : public Window {
public:
  // Where the user's decimal separator comes from; tests put their own
  // in place of the system's.
  using SeparatorSource = DecimalSeparator (*)();
  explicit TApplication(SeparatorSource source = system_decimal_separator);
  TApplication(const TApplication &) = delete;
  TApplication &operator=(const TApplication &) = delete;
  ~TApplication() override;

  // The program's one application object, for the handlers.
  static TApplication &instance();

  [[nodiscard]] const std::wstring &title() const { return title_; }
  [[nodiscard]] DecimalSeparator decimal_separator() const { return separator_; }
  void reread_separator();

  // Makes the main window, Form1, from its stored description; not shown.
  void create_form(TForm1::Options options = {});
  // Destroys Form1; run() does so when the loop has ended.
  void destroy_form();
  // Runs a step of the start-up, before the loop. A failure there shows
  // the "Application Error" box and gives false: the program then ends
  // with exit code 1.
  static bool start_guarded(const std::function<void()> &step) noexcept;
  // Shows Form1 and runs the loop until it closes; returns the exit code.
  int run();

  // The error report: a message box with the failure's message and the
  // title, owned by the application window; returns when it is dismissed.
  void report_failure(const std::string &utf8_message);

private:
  LRESULT on_message(UINT message, WPARAM w, LPARAM l) override;
  LRESULT on_syscommand(WPARAM w, LPARAM l);
  LRESULT on_close();
  void show_as_started();

  std::wstring title_;
  SeparatorSource separator_source_;
  DecimalSeparator separator_;
  UINT taskbar_created_ = 0;
  std::unique_ptr<TForm1> form_;
};

// Runs an event handler under the guard and hands what it threw to the
// error report once the handler has returned.
void report_guarded(const std::function<void()> &handler) noexcept;

} // namespace quadsolve::shell::win32
