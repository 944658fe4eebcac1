// SPDX-License-Identifier: MIT
// The form runtime on a form other than the program's: a label, an edit
// box and a button from echo_form.ui, through the same generator and the
// same TForm. Its controls are made and bound to its fields, it fits
// itself, it scales at another resolution, and its handler runs under the
// guard, whose failures reach the application's error report.
#include "application.h"
#include "echo_form_description.h"
#include "form.h"
#include "layout_rules.h"
#include "message_box_closer.h"
#include "wide_text.h"
#include "window_queries.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quadsolve::shell::win32 {
namespace {

// Echoes the edit box's text in the label; an empty box is a failure.
class TEchoForm final : public TForm {
public:
  explicit TEchoForm(HWND owner, Options options = {})
      : TForm(kTEchoForm, owner, {{"Button1", [this] { Button1Click(); }}}, options) {
#define QUADSOLVE_BIND_FIELD(name) name = control(#name);
    QUADSOLVE_TECHOFORM_CONTROLS(QUADSOLVE_BIND_FIELD)
#undef QUADSOLVE_BIND_FIELD
  }

  void Button1Click() {
    const std::wstring text = window_text(Edit1);
    if (text.empty()) {
      throw std::invalid_argument("Nothing to repeat");
    }
    set_text(Label1, text);
  }

#define QUADSOLVE_CONTROL_FIELD(name) HWND name = nullptr;
  QUADSOLVE_TECHOFORM_CONTROLS(QUADSOLVE_CONTROL_FIELD)
#undef QUADSOLVE_CONTROL_FIELD
};

DecimalSeparator point() { return {}; }

LOGFONTW font_of(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

// The height of "0" in the form's font at a pixel height, measured as a
// screen shows it.
int zero_height(int pixel_height) {
  const std::wstring face = wide_from_utf8(kTEchoForm.font.face);
  const HFONT font = CreateFontW(-pixel_height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(screen, font);
  SIZE zero{};
  GetTextExtentPoint32W(screen, L"0", 1, &zero);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  return static_cast<int>(zero.cy);
}

// The client area holds the controls and no more.
void expect_fitted(HWND form) {
  EXPECT_EQ(client_size(form).cx, bounding_box(form).cx);
  EXPECT_EQ(client_size(form).cy, bounding_box(form).cy);
}

void click(const TForm &form, HWND button) {
  SendMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

class EchoForm : public ::testing::Test {
protected:
  TApplication application_{point};
};

TEST_F(EchoForm, MakesItsStoredControlsAndFitsToThem) {
  TEchoForm form(application_.handle(), {.dpi = 96});
  EXPECT_EQ(class_of(form.handle()), L"TEchoForm");
  EXPECT_EQ(text_of(form.handle()), L"Эхо");
  RECT outer{};
  GetWindowRect(form.handle(), &outer);
  EXPECT_EQ(outer.left, kTEchoForm.left);
  EXPECT_EQ(outer.top, kTEchoForm.top);

  // Each field is its stored control, with the stored id, class and place.
  const HWND fields[] = {form.Label1, form.Edit1, form.Button1};
  const wchar_t *classes[] = {L"Static", L"Edit", L"Button"};
  for (std::size_t i = 0; i < kTEchoForm.controls.size(); ++i) {
    const StoredControl &s = kTEchoForm.controls[i];
    SCOPED_TRACE(std::string(s.name));
    EXPECT_EQ(GetDlgItem(form.handle(), kTEchoForm.first_control_id + static_cast<int>(i)),
              fields[i]);
    EXPECT_EQ(class_of(fields[i]), classes[i]);
    EXPECT_EQ(text_of(fields[i]), wide_from_utf8(s.text));
    const RECT r = client_rect_of(fields[i]);
    EXPECT_EQ(r.left, s.bounds.left);
    EXPECT_EQ(r.top, s.bounds.top);
    EXPECT_EQ(-font_of(fields[i]).lfHeight, s.font.pixel_height);
  }
  // Fitted to the controls, not the stored 400 x 300.
  EXPECT_LT(client_size(form.handle()).cx, kTEchoForm.client_width);
  expect_fitted(form.handle());
  // The stored tab order, which is not the stored order: Button1 first.
  EXPECT_EQ(GetNextDlgTabItem(form.handle(), form.Button1, FALSE), form.Edit1);
  EXPECT_EQ(GetNextDlgTabItem(form.handle(), form.Edit1, FALSE), form.Button1);
  form.show();
  EXPECT_EQ(GetFocus(), form.Button1);
  EXPECT_THROW(static_cast<void>(form.control("Edit2")), std::invalid_argument);
}

TEST_F(EchoForm, ScalesAtAnotherResolution) {
  const TEchoForm form(application_.handle(), {.dpi = 144});
  const int font_height = mul_div(kTEchoForm.font.pixel_height, 144, 96);
  const int measured = zero_height(font_height);
  ASSERT_NE(measured, kTEchoForm.text_height) << "at 144 dpi the layout is scaled";
  const auto scaled = [&](int v) { return mul_div(v, measured, kTEchoForm.text_height); };
  // The edit box takes the window's font, the others their own, scaled.
  EXPECT_EQ(-font_of(form.Edit1).lfHeight, font_height);
  const HWND fields[] = {form.Label1, form.Edit1, form.Button1};
  for (std::size_t i = 0; i < kTEchoForm.controls.size(); ++i) {
    const StoredControl &s = kTEchoForm.controls[i];
    SCOPED_TRACE(std::string(s.name));
    const RECT r = client_rect_of(fields[i]);
    EXPECT_EQ(r.left, scaled(s.bounds.left));
    EXPECT_EQ(r.top, scaled(s.bounds.top));
    if (s.own_font) {
      EXPECT_EQ(-font_of(fields[i]).lfHeight, scaled(s.font.pixel_height));
    }
  }
  const RECT button = client_rect_of(form.Button1);
  EXPECT_EQ(button.right - button.left, scaled(96));
  EXPECT_EQ(button.bottom - button.top, scaled(30));
  expect_fitted(form.handle());
}

TEST_F(EchoForm, RunsItsHandlerUnderTheGuard) {
  TEchoForm form(application_.handle(), {.dpi = 96});
  const LONG narrow = client_size(form.handle()).cx;
  // A text wider than the form widens the label and the window with it.
  SetWindowTextW(form.Edit1, L"Повторить этот текст, который шире всего окна");
  click(form, form.Button1);
  EXPECT_EQ(text_of(form.Label1), L"Повторить этот текст, который шире всего окна");
  EXPECT_GT(client_size(form.handle()).cx, narrow);
  expect_fitted(form.handle());

  // A failure goes to the error report, with the application's title and
  // the period; the label keeps its text, and the form goes on.
  SetWindowTextW(form.Edit1, L"");
  MessageBoxCloser closer(application_.title());
  click(form, form.Button1);
  closer.join();
  EXPECT_EQ(closer.caption(), application_.title());
  EXPECT_EQ(closer.text(), L"Nothing to repeat.");
  EXPECT_EQ(text_of(form.Label1), L"Повторить этот текст, который шире всего окна");
  SetWindowTextW(form.Edit1, L"ok");
  click(form, form.Button1);
  EXPECT_EQ(text_of(form.Label1), L"ok");
  EXPECT_EQ(client_size(form.handle()).cx, narrow);
}

TEST_F(EchoForm, RefusesAHandlerThatNoClickReaches) {
  // A name the form lacks, and a control that is no button.
  for (const char *name : {"Button2", "Label1"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(static_cast<void>(TForm(kTEchoForm, application_.handle(), {{name, [] {}}})),
                 std::invalid_argument);
    EXPECT_EQ(FindWindowW(L"TEchoForm", nullptr), nullptr) << "no window is left";
  }
}

} // namespace
} // namespace quadsolve::shell::win32
