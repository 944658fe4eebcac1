// SPDX-License-Identifier: MIT
#include "tform1.h"

#include "application.h"
#include "throwing_solve.h"
#include "wide_text.h"

#include <string>

quadsolve::shell::win32::TForm1 *Form1 = nullptr;

namespace quadsolve::shell::win32 {

TForm1::TForm1(HWND owner, Options options)
    : TForm(kTForm1, owner,
            {{"Button1", [this] { Button1Click(); }}, {"Button2", [this] { Button2Click(); }}},
            options) {
#define QUADSOLVE_BIND_FIELD(name) name = control(#name);
  QUADSOLVE_TFORM1_CONTROLS(QUADSOLVE_BIND_FIELD)
#undef QUADSOLVE_BIND_FIELD
}

// The handlers reach the controls through Form1, as every handler of the
// program does, not through this.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
void TForm1::Button1Click() {
  const std::string result = solve(
      utf8_from_wide(window_text(Form1->Edit1)), utf8_from_wide(window_text(Form1->Edit2)),
      utf8_from_wide(window_text(Form1->Edit3)), TApplication::instance().decimal_separator());
  Form1->set_text(Form1->Label1, wide_from_utf8(result));
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
void TForm1::Button2Click() { Form1->close(); }

} // namespace quadsolve::shell::win32
