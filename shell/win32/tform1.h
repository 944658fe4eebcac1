// SPDX-License-Identifier: MIT
#pragma once

#include "accessible_names.h"
#include "stored_form.h"

#include <windows.h>

#include <vector>

namespace quadsolve::shell::win32 {

// The main window on the Win32 API, built from the stored description
// (the table generated from tform1.ui): EDIT, BUTTON and STATIC controls
// with the stored fonts and colours, the label sized to its text, and the
// window's client area fitted to its controls. Its own code is the two
// click handlers.
class TForm1 {
public:
  explicit TForm1(HWND owner);
  TForm1(const TForm1 &) = delete;
  TForm1 &operator=(const TForm1 &) = delete;
  ~TForm1();

  [[nodiscard]] HWND handle() const { return window_; }
  // Shows the window at its stored place, or maximized, which for this
  // window means at its fitted size where it stands.
  void show(bool maximized = false);

  // Solves the coefficients in Edit1..Edit3 and shows the result in
  // Label1; a failure leaves Label1 as it was.
  void Button1Click();
  // Closes the window, which ends the program.
  void Button2Click();

  HWND Label1 = nullptr;
  HWND Edit1 = nullptr;
  HWND Edit2 = nullptr;
  HWND Edit3 = nullptr;
  HWND Button1 = nullptr;
  HWND Button2 = nullptr;
  HWND StaticText1 = nullptr;
  HWND StaticText2 = nullptr;
  HWND StaticText3 = nullptr;
  HWND StaticText4 = nullptr;
  HWND StaticText5 = nullptr;
  HWND StaticText6 = nullptr;

private:
  struct Control {
    HWND window = nullptr;
    const StoredControl *stored = nullptr;
    HFONT font = nullptr;
  };
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT handle_message(UINT message, WPARAM w, LPARAM l);
  void create_controls();
  HFONT font_for(const StoredFont &font);
  [[nodiscard]] int scaled(int stored) const;
  [[nodiscard]] static SIZE text_extent(const Control &c, const std::wstring &text);
  void size_to_text(const Control &c);
  void set_label_text(const std::wstring &text);
  [[nodiscard]] SIZE fitted_client_size() const;
  [[nodiscard]] SIZE fitted_window_size() const;
  void fit();
  [[nodiscard]] const Control *find(HWND window) const;

  HWND window_ = nullptr;
  HWND focus_ = nullptr; // the control that had the focus when the window last lost it
  HFONT window_font_ = nullptr;
  // The layout's scale, text height measured / stored: 1 at the designed
  // pixels per inch.
  int scale_measured_ = 1;
  int scale_stored_ = 1;
  std::vector<Control> controls_;
  AccessibleNames accessible_names_;
  std::vector<HFONT> fonts_;
};

} // namespace quadsolve::shell::win32

// The one main window of the program, through which its handlers reach
// the controls.
extern quadsolve::shell::win32::TForm1 *Form1;
