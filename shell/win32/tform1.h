// SPDX-License-Identifier: MIT
#pragma once

#include "accessible_names.h"
#include "layout_rules.h"
#include "stored_form.h"
#include "tform1_description.h"
#include "window.h"

#include <windows.h>

#include <string>
#include <vector>

namespace quadsolve::shell::win32 {

// How the main window is made: tests lay it out at a resolution of their
// choosing, or make a control's creation fail.
struct FormOptions {
  // Makes one control; CreateWindowExW when none is given.
  using CreateControl = HWND (*)(DWORD ex_style, const wchar_t *window_class, const wchar_t *text,
                                 DWORD style, RECT bounds, HWND parent, int id);
  // Pixels per inch to lay the window out at; 0: the monitor's.
  int dpi = 0;
  CreateControl create_control = nullptr;
};

// The main window on the Win32 API, built from the stored description
// (the table generated from tform1.ui): EDIT, BUTTON and STATIC controls
// with the stored fonts, colours and tab order, the label sized to its
// text, and the window's client area fitted to its controls, at the
// resolution of the monitor it stands on. Its own code is the two click
// handlers.
class TForm1 final : public Window {
public:
  using Options = FormOptions;
  explicit TForm1(HWND owner, Options options = {});
  TForm1(const TForm1 &) = delete;
  TForm1 &operator=(const TForm1 &) = delete;
  ~TForm1() override;

  // Shows the window at its stored place, or maximized, which for this
  // window means at its fitted size where it stands.
  void show(bool maximized = false);

  // Solves the coefficients in Edit1..Edit3 and shows the result in
  // Label1; a failure leaves Label1 as it was.
  void Button1Click();
  // Closes the window, which ends the program.
  void Button2Click();

  // One field a control, by its stored name.
#define QUADSOLVE_CONTROL_FIELD(name) HWND name = nullptr;
  QUADSOLVE_TFORM1_CONTROLS(QUADSOLVE_CONTROL_FIELD)
#undef QUADSOLVE_CONTROL_FIELD

private:
  struct Control {
    HWND window = nullptr;
    const StoredControl *stored = nullptr;
    HFONT font = nullptr; // one of fonts_, or the window's
  };
  LRESULT on_message(UINT message, WPARAM w, LPARAM l) override;
  LRESULT on_command(WPARAM w, LPARAM l);
  LRESULT on_ctlcolorstatic(WPARAM w, LPARAM l);
  LRESULT on_windowposchanging(LPARAM l);
  LRESULT on_getminmaxinfo(LPARAM l);
  LRESULT on_setcursor(WPARAM w, LPARAM l);
  LRESULT on_syscommand(WPARAM w, LPARAM l);
  LRESULT on_size(WPARAM w);
  LRESULT on_activate(WPARAM w);
  LRESULT on_dpichanged(WPARAM w, LPARAM l);
  LRESULT on_destroy();
  static LRESULT on_close();

  void create_controls(FormOptions::CreateControl create_control);
  // Fonts, positions and sizes at dpi by the stored scaling rule.
  void lay_out(int dpi);
  [[nodiscard]] int metric(int index) const;
  [[nodiscard]] static Size text_extent(const Control &c, const std::wstring &text);
  void size_to_text(const Control &c);
  void set_label_text(const std::wstring &text);
  [[nodiscard]] Size fitted_client_size() const;
  [[nodiscard]] SIZE fitted_window_size() const;
  void fit();
  [[nodiscard]] const Control *find(HWND window) const;

  int dpi_ = 0;
  LayoutScale scale_;
  HWND focus_ = nullptr; // the control that had the focus when the window last lost it
  UniqueFont window_font_;
  std::vector<UniqueFont> fonts_; // the controls' own, in the stored order
  std::vector<Control> controls_; // in the stored order
  AccessibleNames accessible_names_;
};

} // namespace quadsolve::shell::win32

// The one main window of the program, through which its handlers reach
// the controls. The application owns it.
extern quadsolve::shell::win32::TForm1 *Form1;
