// SPDX-License-Identifier: MIT
#pragma once

#include "form.h"
#include "ui_tform1.h"

namespace quadsolve::shell::qt {

// The main window: its controls, built from tform1.ui by the form
// runtime, and its two click handlers.
class TForm1 : public TForm, public Ui::TForm1 {
  Q_OBJECT
public:
  explicit TForm1(QWidget *parent = nullptr);

  // Solves the coefficients in Edit1..Edit3 and shows the result in
  // Label1; a failure leaves Label1 as it was.
  void Button1Click();
  // Closes the window, which ends the program.
  void Button2Click();
};

} // namespace quadsolve::shell::qt

// The one main window of the program, through which its handlers reach
// the controls.
extern quadsolve::shell::qt::TForm1 *Form1;
