// SPDX-License-Identifier: MIT
#include "tform1.h"

#include "application.h"
#include "throwing_solve.h"

quadsolve::shell::qt::TForm1 *Form1 = nullptr;

namespace quadsolve::shell::qt {

TForm1::TForm1(QWidget *parent) : TForm(parent) {
  setupUi(this);
  finish_stored_form();
  on_click(Button1, &TForm1::Button1Click);
  on_click(Button2, &TForm1::Button2Click);
}

// The handlers reach the controls through Form1, as every handler of the
// program does, not through this.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
void TForm1::Button1Click() {
  const std::string result =
      solve(Form1->Edit1->text().toStdString(), Form1->Edit2->text().toStdString(),
            Form1->Edit3->text().toStdString(), TApplication::instance()->decimal_separator());
  Form1->Label1->set_caption(QString::fromStdString(result));
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
void TForm1::Button2Click() { Form1->close(); }

} // namespace quadsolve::shell::qt
