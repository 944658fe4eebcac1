// SPDX-License-Identifier: MIT
#pragma once

#include "accessible_names.h"
#include "layout_rules.h"
#include "stored_form.h"
#include "window.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quadsolve::shell::win32 {

// How a form is made: tests lay it out at a resolution of their choosing,
// make a control's creation fail, or say themselves whether a
// high-contrast theme is on.
struct FormOptions {
  // Makes one control; CreateWindowExW when none is given.
  using CreateControl = HWND (*)(DWORD ex_style, const wchar_t *window_class, const wchar_t *text,
                                 DWORD style, RECT bounds, HWND parent, int id);
  // Whether the user's high-contrast theme is on.
  using HighContrastQuery = bool (*)();
  // Pixels per inch to lay the window out at; 0: the monitor's.
  int dpi = 0;
  CreateControl create_control = nullptr;
  // SPI_GETHIGHCONTRAST's answer when none is given.
  HighContrastQuery high_contrast = nullptr;
};

// Whether the user's high-contrast theme is on, as SPI_GETHIGHCONTRAST says.
bool system_high_contrast();

// What a click on a button runs: the button's stored name and the handler.
struct ClickHandler {
  std::string_view control;
  std::function<void()> handler;
};

// A control's text, as the user typed it or the program set it.
std::wstring window_text(HWND control);

// A window on the Win32 API built from any stored description (a table
// that form_description.py generates from a .ui file): one EDIT, BUTTON or
// STATIC control a stored control, with its stored font, colour, cursor,
// accessible name and place in the tab order, laid out at the resolution
// of the monitor it stands on by the stored scaling rule; labels and
// static texts sized to their texts, and the client area fitted to the
// visible controls, whatever size is asked for from outside. While the
// user's high-contrast theme is on, the texts stored in colours of their
// own take the system's instead, as the system's controls do; the stored
// ones come back when it goes off. Tab and
// Shift+Tab cycle through the tab stops (the application's loop hands the
// keys to the form), and the focused control keeps the focus while another
// window is active. A click runs its handler under the one guard, which
// hands what the handler threw to the application's error report. A
// program's form derives from it, with a field a control and its handlers:
//   TEchoForm(HWND owner)
//       : TForm(kTEchoForm, owner, {{"Button1", [this] { Button1Click(); }}}) {
//     Edit1 = control("Edit1"); ...
//   }
//   form.show();  // Button1, the stored form's first tab stop, has the focus
class TForm : public Window {
public:
  using Options = FormOptions;
  // Makes the window, hidden, and its controls, and lays them out; form
  // stays in use as long as the window. Throws when the window or a
  // control cannot be made, or when a handler names no button of the form;
  // nothing of the window is left then.
  TForm(const StoredForm &form, HWND owner, std::vector<ClickHandler> clicks, Options options = {});
  TForm(const TForm &) = delete;
  TForm &operator=(const TForm &) = delete;
  ~TForm() override;

  // Shows the window at its stored place, or maximized, which for a form
  // means at its fitted size where it stands; the first tab stop takes the
  // focus.
  void show(bool maximized = false);
  // The control of that stored name; throws std::invalid_argument for a
  // name the form lacks.
  [[nodiscard]] HWND control(std::string_view name) const;
  // Sets a control's text: a label or a static text sizes itself to it, and
  // the window fits itself to its controls again.
  void set_text(HWND control, const std::wstring &text);
  // Closes the window, which ends the program once the loop takes the
  // quit message.
  void close() const;

private:
  struct Control {
    HWND window = nullptr;
    const StoredControl *stored = nullptr;
    HFONT font = nullptr;                  // one of fonts_, or the window's
    std::function<void()> click = nullptr; // for a button with a handler
  };
  LRESULT on_message(UINT message, WPARAM w, LPARAM l) override;
  [[nodiscard]] LRESULT on_command(WPARAM w, LPARAM l) const;
  [[nodiscard]] LRESULT on_ctlcolorstatic(WPARAM w, LPARAM l) const;
  [[nodiscard]] LRESULT on_windowposchanging(LPARAM l) const;
  [[nodiscard]] LRESULT on_getminmaxinfo(LPARAM l) const;
  [[nodiscard]] LRESULT on_setcursor(WPARAM w, LPARAM l) const;
  [[nodiscard]] LRESULT on_syscommand(WPARAM w, LPARAM l) const;
  [[nodiscard]] LRESULT on_size(WPARAM w) const;
  LRESULT on_activate(WPARAM w);
  LRESULT on_dpichanged(WPARAM w, LPARAM l);
  LRESULT on_settingchange();
  LRESULT on_destroy();
  static LRESULT on_close();

  void create_controls(FormOptions::CreateControl create_control);
  void bind_clicks(std::vector<ClickHandler> clicks);
  // Fonts, positions and sizes at dpi by the stored scaling rule.
  void lay_out(int dpi);
  [[nodiscard]] int metric(int index) const;
  [[nodiscard]] static Size text_extent(const Control &c, const std::wstring &text);
  void size_to_text(const Control &c) const;
  [[nodiscard]] Size fitted_client_size() const;
  [[nodiscard]] SIZE fitted_window_size() const;
  void fit() const;
  [[nodiscard]] const Control *find(HWND window) const;
  void focus_first_stop() const;

  const StoredForm &form_;
  FormOptions::HighContrastQuery high_contrast_query_;
  bool high_contrast_ = false;
  int dpi_ = 0;
  LayoutScale scale_;
  HWND first_stop_ = nullptr; // the first control in the tab order that takes the focus
  HWND focus_ = nullptr;      // the control that had the focus when the window last lost it
  UniqueFont window_font_;
  std::vector<UniqueFont> fonts_; // the controls' own, in the stored order
  std::vector<Control> controls_; // in the stored order
  AccessibleNames accessible_names_;
};

} // namespace quadsolve::shell::win32
