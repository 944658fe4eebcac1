// SPDX-License-Identifier: MIT
#pragma once

#include "form.h"
#include "tform1_description.h"

#include <windows.h>

namespace quadsolve::shell::win32 {

// The program's main window: the form stored in tform1.ui, one field a
// control, and the two click handlers, which are the window's own code.
class TForm1 final : public TForm {
public:
  explicit TForm1(HWND owner, Options options = {});

  // Solves the coefficients in Edit1..Edit3 and shows the result in
  // Label1; a failure leaves Label1 as it was.
  void Button1Click();
  // Closes the window, which ends the program.
  void Button2Click();

  // One field a control, by its stored name.
#define QUADSOLVE_CONTROL_FIELD(name) HWND name = nullptr;
  QUADSOLVE_TFORM1_CONTROLS(QUADSOLVE_CONTROL_FIELD)
#undef QUADSOLVE_CONTROL_FIELD
};

} // namespace quadsolve::shell::win32

// The one main window of the program, through which its handlers reach
// the controls. The application owns it.
extern quadsolve::shell::win32::TForm1 *Form1;
