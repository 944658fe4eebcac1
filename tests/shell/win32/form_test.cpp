// SPDX-License-Identifier: MIT
// The Win32 window built in this process, read back through the API and
// held to the stored description that the Qt window is held to as well:
// the same controls with the same stored values. Also the application
// window, the re-reading of the decimal separator on the system's
// messages, the label's sizing and the window's fitting.
#include "application.h"
#include "message_box_closer.h"
#include "tform1.h"
#include "tform1_description.h"
#include "wide_text.h"
#include "window_queries.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace quadsolve::shell::win32 {
namespace {

// Drives real windows with messages and direct handler calls, then reads back their class, text,
// style, font and geometry. The Win32Form tests share one application and one Form1, so the text
// and separator that one test leaves are there when the next begins. The application takes its
// separator from counted_separator: a test sets next_separator, sends a settings message and sees
// the count rise. The tests outside that fixture build an application of their own, and create and
// destroy its form themselves.
int separator_readings = 0;
// A new value here has no effect until a message makes the application call counted_separator
// again.
DecimalSeparator next_separator;

DecimalSeparator counted_separator() {
  ++separator_readings;
  return next_separator;
}

class Win32Form : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    application_ = new TApplication(counted_separator);
    application_->create_form();
  }
  static void TearDownTestSuite() {
    // The form goes first, because its window is owned by the application's window.
    application_->destroy_form();
    delete application_;
    application_ = nullptr;
  }
  // The stored bounds and font heights are pixels at pixels_per_inch; on a screen of another
  // resolution the form scales them and a direct comparison would fail.
  static bool at_designed_resolution() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi == kTForm1.pixels_per_inch;
  }
  // Control ids run on from first_control_id in the stored order, so the index in the table is
  // enough to find the window.
  static HWND control(std::size_t stored_index) {
    return GetDlgItem(Form1->handle(), kTForm1.first_control_id + static_cast<int>(stored_index));
  }
  // Calls the handler directly instead of sending a click, so the label already holds the result
  // when this returns.
  static void solve(const wchar_t *a, const wchar_t *b, const wchar_t *c) {
    SetWindowTextW(Form1->Edit1, a);
    SetWindowTextW(Form1->Edit2, b);
    SetWindowTextW(Form1->Edit3, c);
    Form1->Button1Click();
  }
  // Static because GoogleTest makes a new fixture object for each test, while the window has to
  // last for the whole suite.
  static TApplication *application_;
};

TApplication *Win32Form::application_ = nullptr;

// Has to run before any test that calls solve, as the form is shared and a result would stay in
// the label. GoogleTest runs the tests of a suite in the order they are defined unless told to
// shuffle.
TEST_F(Win32Form, StartsEmptyWithTheLabelOneBlank) {
  for (const HWND w : {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Label1}) {
    EXPECT_EQ(text_of(w), L"");
  }
  const HDC dc = GetDC(Form1->Label1);
  // A device context does not start out with the control's font; without this the blank would be
  // measured in another one.
  SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(Form1->Label1, WM_GETFONT, 0, 0)));
  SIZE blank{};
  GetTextExtentPoint32W(dc, L" ", 1, &blank);
  ReleaseDC(Form1->Label1, dc);
  const RECT r = client_rect_of(Form1->Label1);
  EXPECT_EQ(r.right - r.left, blank.cx);
  EXPECT_EQ(r.bottom - r.top, blank.cy);
}

TEST_F(Win32Form, ControlsAreTheStoredOnes) {
  if (!at_designed_resolution()) {
    GTEST_SKIP() << "the stored values hold at the designed resolution";
  }
  const HWND form = Form1->handle();
  ASSERT_NE(form, nullptr);
  std::size_t children = 0;
  // Walks the direct children in their Z order. The count catches an extra window that the lookups
  // by id below would miss.
  for (HWND c = GetWindow(form, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    ++children;
  }
  EXPECT_EQ(children, kTForm1.controls.size());
  // A memory context to receive the colours asked for below, so that nothing is drawn on a screen.
  const HDC dc = CreateCompatibleDC(nullptr);
  for (std::size_t i = 0; i < kTForm1.controls.size(); ++i) {
    const StoredControl &s = kTForm1.controls[i];
    SCOPED_TRACE(std::string(s.name));
    const HWND w = control(i);
    ASSERT_NE(w, nullptr);
    // Labels and static texts are both made from the system's Static class, so the class name
    // cannot tell them apart.
    const wchar_t *expected_class = s.kind == ControlKind::Edit     ? L"Edit"
                                    : s.kind == ControlKind::Button ? L"Button"
                                                                    : L"Static";
    EXPECT_EQ(class_of(w), expected_class);
    EXPECT_EQ(text_of(w), wide_from_utf8(s.text));
    const RECT r = client_rect_of(w);
    EXPECT_EQ(r.left, s.bounds.left);
    EXPECT_EQ(r.top, s.bounds.top);
    // A button is held to its full stored size and an edit box to its width. For labels and static
    // texts only the place is compared; the result label, for one, is sized to its text.
    if (s.kind == ControlKind::Button) {
      EXPECT_EQ(r.right - r.left, s.bounds.width);
      EXPECT_EQ(r.bottom - r.top, s.bounds.height);
    } else if (s.kind == ControlKind::Edit) {
      EXPECT_EQ(r.right - r.left, s.bounds.width);
    }

    LOGFONTW font{};
    ASSERT_NE(
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)), sizeof font, &font),
        0);
    const StoredFont &f = s.font;
    // A negative lfHeight asks for a character height rather than a cell height, so a stored
    // height of 16 appears as -16.
    EXPECT_EQ(font.lfHeight, -f.pixel_height);
    EXPECT_EQ(utf8_from_wide(font.lfFaceName), f.face);
    EXPECT_EQ(font.lfCharSet, f.charset == CharSet::Russian ? RUSSIAN_CHARSET
                              : f.charset == CharSet::Ansi  ? ANSI_CHARSET
                                                            : DEFAULT_CHARSET);
    // FW_BOLD is 700: a weight of 400 counts as regular, and 700 or more as bold.
    EXPECT_EQ(font.lfWeight >= FW_BOLD, f.bold);

    const LONG style = GetWindowLongW(w, GWL_STYLE);
    EXPECT_EQ((style & WS_TABSTOP) != 0, s.tab_stop);
    if (s.kind == ControlKind::Edit) {
      EXPECT_NE(style & ES_AUTOHSCROLL, 0);
      EXPECT_EQ(style & ES_MULTILINE, 0);
      EXPECT_NE(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    }
    if (s.kind == ControlKind::Label || s.kind == ControlKind::StaticText) {
      EXPECT_EQ(style & SS_TYPEMASK, SS_LEFTNOWORDWRAP); // a line is never wrapped
    }
    if (s.kind == ControlKind::Button) {
      // No default push button: Enter in an edit box clicks nothing.
      EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON);
    }

    // The colour the window gives a static's text, and the hand pointer.
    if (s.kind == ControlKind::Label || s.kind == ControlKind::StaticText) {
      // A static control asks its parent for its colours with this message, and the parent answers
      // by setting them in the context it is handed. Sending it directly lets the test read them
      // back from there.
      SendMessageW(form, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(w));
      const COLORREF color = f.color.system ? GetSysColor(COLOR_WINDOWTEXT)
                                            : RGB(f.color.red, f.color.green, f.color.blue);
      EXPECT_EQ(GetTextColor(dc), color);
      EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
    }
    const LRESULT own_cursor = SendMessageW(form, WM_SETCURSOR, reinterpret_cast<WPARAM>(w),
                                            MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // Both halves are needed. The current pointer may still be the hand from an earlier control,
    // so it counts only when the form reports that it has set the pointer itself.
    EXPECT_EQ(own_cursor == TRUE && GetCursor() == LoadCursorW(nullptr, IDC_HAND), s.hand_cursor);
  }
  DeleteDC(dc);

  const HWND owner = GetWindow(form, GW_OWNER);
  EXPECT_EQ(owner, application_->handle());
  EXPECT_EQ(class_of(form), L"TForm1");
  EXPECT_EQ(text_of(form), wide_from_utf8(kTForm1.caption));
  RECT outer{};
  GetWindowRect(form, &outer);
  EXPECT_EQ(outer.left, kTForm1.left);
  EXPECT_EQ(outer.top, kTForm1.top);
  const LONG style = GetWindowLongW(form, GWL_STYLE);
  EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW); // sizable, both boxes
  // An owned window gets no taskbar button of its own unless this style is set, which leaves the
  // button to the application window.
  EXPECT_EQ(GetWindowLongW(form, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
}

TEST_F(Win32Form, TabOrderIsTheStoredOne) {
  const HWND form = Form1->handle();
  // The children's order is the stored tab order, the label first.
  std::vector<int> orders;
  for (HWND c = GetWindow(form, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    // An id below the first one turns into a huge unsigned index, so the single upper bound check
    // rejects foreign windows on both sides.
    const auto index = static_cast<std::size_t>(GetDlgCtrlID(c) - kTForm1.first_control_id);
    ASSERT_LT(index, kTForm1.controls.size());
    orders.push_back(kTForm1.controls[index].tab_order);
  }
  EXPECT_TRUE(std::is_sorted(orders.begin(), orders.end()));
  // Tab from each stop reaches the next in the stored order, the last
  // the first; Shift+Tab goes back.
  std::vector<HWND> stops(kTForm1.controls.size(), nullptr);
  for (std::size_t i = 0; i < kTForm1.controls.size(); ++i) {
    if (kTForm1.controls[i].tab_stop) {
      // Each stop is placed at its tab order, whatever its position in the table. Places that no
      // stop claims stay null and are removed afterwards, which keeps the order of the rest.
      stops[static_cast<std::size_t>(kTForm1.controls[i].tab_order)] = control(i);
    }
  }
  stops.erase(std::remove(stops.begin(), stops.end(), nullptr), stops.end());
  ASSERT_EQ(stops.size(), 5U);
  for (std::size_t i = 0; i < stops.size(); ++i) {
    // The remainder joins the ends: after the last of the five, (4 + 1) % 5 gives 0, the first.
    const HWND next = stops[(i + 1) % stops.size()];
    EXPECT_EQ(GetNextDlgTabItem(form, stops[i], FALSE), next) << i;
    EXPECT_EQ(GetNextDlgTabItem(form, next, TRUE), stops[i]) << i;
  }
}

TEST_F(Win32Form, ApplicationWindowAsTheTaskbarButton) {
  const HWND app = application_->handle();
  EXPECT_EQ(class_of(app), L"TApplication");
  // The title is the test executable's name without its extension, so renaming the executable
  // changes this text and the module name expected in the startup failure test.
  EXPECT_EQ(text_of(app), L"quadsolve_win32_shell_tests");
  RECT r{};
  GetWindowRect(app, &r);
  // The window has no area and stands at the middle of the screen: on one 1920 pixels wide, its
  // left edge is 960.
  EXPECT_EQ(r.right - r.left, 0);
  EXPECT_EQ(r.bottom - r.top, 0);
  EXPECT_EQ(r.left, GetSystemMetrics(SM_CXSCREEN) / 2);
  EXPECT_EQ(r.top, GetSystemMetrics(SM_CYSCREEN) / 2);
  // FALSE asks for the menu as the window has it now; TRUE would reset it to the system's default
  // and bring the removed items back.
  const HMENU menu = GetSystemMenu(app, FALSE);
  ASSERT_NE(menu, nullptr);
  for (const int gone : {SC_MAXIMIZE, SC_SIZE, SC_MOVE}) {
    // GetMenuState returns -1 for an item that does not exist, so an item that is merely greyed
    // would fail here.
    EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(gone), MF_BYCOMMAND), static_cast<UINT>(-1))
        << gone;
  }
  for (const int kept : {SC_RESTORE, SC_MINIMIZE, SC_CLOSE}) {
    EXPECT_NE(GetMenuState(menu, static_cast<UINT>(kept), MF_BYCOMMAND), static_cast<UINT>(-1))
        << kept;
  }
}

TEST_F(Win32Form, SettingsMessagesReadTheSeparatorAgain) {
  const HWND app = application_->handle();
  // The system gives the same number to everyone who registers this string, but the number is
  // known only at run time.
  const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
  struct Case {
    UINT message;
    const char *separator;
    const wchar_t *two_roots;
  };
  // In the Windows headers WM_SETTINGCHANGE is another name for WM_WININICHANGE, so the first two
  // rows send the same message with different separators.
  const Case cases[] = {
      {WM_SETTINGCHANGE, ",", L"Дискриминант равен 1,00\rКорни уравнения\rX1=2,00 X2=1,00"},
      {WM_WININICHANGE, "\xC2\xB7",
       L"Дискриминант равен 1\u00B700\rКорни уравнения\rX1=2\u00B700 X2=1\u00B700"},
      {taskbar_created, ".", L"Дискриминант равен 1.00\rКорни уравнения\rX1=2.00 X2=1.00"},
  };
  for (const Case &c : cases) {
    // Set before the message is sent, because the application reads the separator while it handles
    // it. The text must be one that from_utf8 accepts, as the result is dereferenced unchecked.
    next_separator = *DecimalSeparator::from_utf8(c.separator);
    const int before = separator_readings;
    SendMessageW(app, c.message, 0, reinterpret_cast<LPARAM>(L"intl"));
    EXPECT_EQ(separator_readings, before + 1) << c.message;
    EXPECT_EQ(application_->decimal_separator(), next_separator);
    // The discriminant is 9 - 8 = 1 and the roots are (3 + 1) / 2 = 2 and (3 - 1) / 2 = 1, so the
    // separator shows up in three numbers of the label.
    solve(L"1", L"-3", L"2");
    EXPECT_EQ(text_of(Form1->Label1), c.two_roots);
  }
  // Other messages leave it alone.
  const int before = separator_readings;
  SendMessageW(app, WM_TIMECHANGE, 0, 0);
  EXPECT_EQ(separator_readings, before);
}

TEST_F(Win32Form, LabelAndWindowFollowTheText) {
  const HWND form = Form1->handle();
  const HWND label = Form1->Label1;
  RECT outer_before{};
  GetWindowRect(form, &outer_before);
  const HDC dc = GetDC(label);
  SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  ReleaseDC(label, dc);

  // An earlier test may have left another separator, and the text expected below is written with
  // the default point.
  next_separator = DecimalSeparator{};
  SendMessageW(application_->handle(), WM_SETTINGCHANGE, 0, 0);
  // Two lines (no root), three (two roots), and a line wider than every other control.
  solve(L"1", L"0", L"1");
  const RECT none = client_rect_of(label);
  EXPECT_EQ(text_of(label), L"Дискриминант равен -4.00\rКорней нет");
  // The carriage return starts a new line, so the text has two lines and the label is exactly two
  // line heights tall.
  EXPECT_EQ(none.bottom - none.top, 2 * metrics.tmHeight);
  solve(L"1", L"-3", L"2");
  const RECT three = client_rect_of(label);
  EXPECT_EQ(three.bottom - three.top, 3 * metrics.tmHeight);
  EXPECT_EQ(three.left, 0);
  EXPECT_LE(three.bottom, client_rect_of(Form1->Button2).top);

  // The discriminant is 1 - 4 * 4.4942E307, about -1.79768E308, which is just inside the range of
  // a double. Written out in digits it makes a very long line.
  solve(L"4.4942E307", L"1", L"1");
  const RECT wide = client_rect_of(label);
  const SIZE widened = client_size(form);
  EXPECT_GT(wide.right, client_rect_of(Form1->StaticText5).right);
  // The label is now the control that reaches furthest right, so it sets the client width.
  EXPECT_EQ(widened.cx, wide.right);
  EXPECT_EQ(widened.cx, bounding_box(form).cx);
  // The same equation again checks that the window also shrinks: StaticText5 sets the width once
  // more, and Button2 the height.
  solve(L"1", L"-3", L"2");
  EXPECT_EQ(client_size(form).cx, client_rect_of(Form1->StaticText5).right);
  EXPECT_EQ(client_size(form).cy, client_rect_of(Form1->Button2).bottom);
  RECT outer_after{};
  GetWindowRect(form, &outer_after);
  // Fitting changes the size alone; the top left corner stays where it was through all the
  // results.
  EXPECT_EQ(outer_after.left, outer_before.left);
  EXPECT_EQ(outer_after.top, outer_before.top);
}

// The name a screen reader gets for a window, or nullopt where the
// system's accessibility layer gives none.
std::optional<std::wstring> accessible_name_of(HWND w) {
  IAccessible *object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(w, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void **>(&object)))) {
    return std::nullopt;
  }
  VARIANT self;
  VariantInit(&self);
  // CHILDID_SELF asks for the name of the object itself rather than of one of its children.
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::optional<std::wstring> result;
  // The call can report success and still give no name, so the pointer is tested as well.
  if (SUCCEEDED(object->get_accName(self, &name)) && name != nullptr) {
    result = std::wstring(name);
    // The caller owns the returned string, so it is freed once its text has been copied.
    SysFreeString(name);
  }
  object->Release();
  return result;
}

TEST_F(Win32Form, EditBoxesCarryTheirAccessibleNames) {
  AccessibleNames probe;
  // Annotates a control whose name is not under test and reads it back. If that fails, the system
  // cannot carry such names and the test is skipped; past this point a missing name is the form's
  // doing.
  const bool annotated = probe.set(Form1->StaticText6, L"probe");
  const auto read_back = accessible_name_of(Form1->StaticText6);
  if (!annotated || read_back != L"probe") {
    GTEST_SKIP() << "the system's accessibility layer does not take annotated names (set: "
                 << annotated << ", read back: " << (read_back ? "a different name" : "none")
                 << ")";
  }
  EXPECT_EQ(accessible_name_of(Form1->Edit1), L"Коэффициент a");
  EXPECT_EQ(accessible_name_of(Form1->Edit2), L"Коэффициент b");
  EXPECT_EQ(accessible_name_of(Form1->Edit3), L"Коэффициент c");
}

TEST_F(Win32Form, OtherSizesAreGivenBack) {
  const HWND form = Form1->handle();
  const SIZE fitted = client_size(form);
  EXPECT_EQ(fitted.cx, bounding_box(form).cx);
  EXPECT_EQ(fitted.cy, bounding_box(form).cy);
  // Asks for another outer size; SWP_NOMOVE makes the two zeros for the position count for
  // nothing.
  SetWindowPos(form, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(client_size(form).cx, fitted.cx);
  EXPECT_EQ(client_size(form).cy, fitted.cy);
  MINMAXINFO info{};
  SendMessageW(form, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  RECT outer{};
  GetWindowRect(form, &outer);
  // The maximized size and both tracking limits equal the present outer size, so neither
  // maximizing nor dragging an edge has another size to reach.
  EXPECT_EQ(info.ptMaxSize.x, outer.right - outer.left);
  EXPECT_EQ(info.ptMaxSize.y, outer.bottom - outer.top);
  EXPECT_EQ(info.ptMaxTrackSize.x, info.ptMaxSize.x);
  EXPECT_EQ(info.ptMinTrackSize.y, info.ptMaxSize.y);
}

// What the window shows of its layout: every control's bounds and font,
// and the client size.
struct Layout {
  // Both lists follow the stored order, so an index means the same control here and in the table,
  // and index 0 is Label1.
  std::vector<RECT> bounds;
  std::vector<LOGFONTW> fonts;
  SIZE client{};
};

// Takes the window as a parameter instead of using Form1, because the resolution test also
// measures a second window.
Layout layout_of(HWND form) {
  Layout l;
  for (std::size_t i = 0; i < kTForm1.controls.size(); ++i) {
    const HWND c = GetDlgItem(form, kTForm1.first_control_id + static_cast<int>(i));
    l.bounds.push_back(client_rect_of(c));
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0)), sizeof font, &font);
    l.fonts.push_back(font);
  }
  l.client = client_size(form);
  return l;
}

void expect_same(const Layout &got, const Layout &want, const char *what) {
  SCOPED_TRACE(what);
  for (std::size_t i = 0; i < kTForm1.controls.size(); ++i) {
    SCOPED_TRACE(std::string(kTForm1.controls[i].name));
    EXPECT_TRUE(EqualRect(&got.bounds[i], &want.bounds[i]))
        << got.bounds[i].left << "," << got.bounds[i].top << " " << got.bounds[i].right << ","
        << got.bounds[i].bottom;
    EXPECT_EQ(got.fonts[i].lfHeight, want.fonts[i].lfHeight);
    EXPECT_EQ(got.fonts[i].lfWeight, want.fonts[i].lfWeight);
    EXPECT_EQ(std::wstring(got.fonts[i].lfFaceName), std::wstring(want.fonts[i].lfFaceName));
  }
  EXPECT_EQ(got.client.cx, want.client.cx);
  EXPECT_EQ(got.client.cy, want.client.cy);
  // And fitted: the client area is the controls' bounding box.
  LONG right = 0;
  LONG bottom = 0;
  for (const RECT &r : got.bounds) {
    right = std::max(right, r.right);
    bottom = std::max(bottom, r.bottom);
  }
  EXPECT_EQ(got.client.cx, right);
  EXPECT_EQ(got.client.cy, bottom);
}

TEST(Win32FormDpi, AChangedResolutionLaysTheWindowOutAsOneStartedThere) {
  TApplication application(counted_separator);
  application.create_form({.dpi = 96});
  const HWND form = Form1->handle();
  const Layout at96 = layout_of(form);
  // A second window built at 144 dpi from the start is the reference. Form1 remains the one the
  // application made, and the lines below rely on that.
  const TForm1 started144(application.handle(), {.dpi = 144});
  const Layout at144 = layout_of(started144.handle());
  // The larger layout is another one: the test compares something.
  EXPECT_GT(at144.client.cx, at96.client.cx);
  // The heights are negative, so the larger font has the smaller number: 16 pixels at 96 dpi
  // become 24 at 144, and -24 is less than -16.
  EXPECT_LT(at144.fonts[1].lfHeight, at96.fonts[1].lfHeight);

  // Only the corner of this rectangle is expected to be taken over; the size has to come from the
  // form's own fitting.
  RECT suggested{200, 120, 900, 700};
  SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  expect_same(layout_of(form), at144, "moved to 144 dpi");
  RECT outer{};
  GetWindowRect(form, &outer);
  EXPECT_EQ(outer.left, suggested.left);
  EXPECT_EQ(outer.top, suggested.top);
  // A result keeps sizing the label in the new fonts.
  SetWindowTextW(Form1->Edit1, L"1");
  SetWindowTextW(Form1->Edit2, L"-3");
  SetWindowTextW(Form1->Edit3, L"2");
  Form1->Button1Click();
  EXPECT_EQ(client_size(form).cy, client_rect_of(Form1->Button2).bottom);

  suggested = {328, 158, 700, 500};
  SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
  SetWindowTextW(Form1->Label1, L"");
  Layout back = layout_of(form);
  // The label was given a result meanwhile; its size follows its text.
  back.bounds[0] = at96.bounds[0];
  expect_same(back, at96, "back at 96 dpi");
  application.destroy_form();
}

// Makes the controls as the window does, but refuses the fifth (Button1),
// as a system out of resources would; remembers the window it was asked
// to make them in.
HWND refused_parent = nullptr;
// Passed as the create_control option, so the form calls it in place of its usual way of making a
// control.
HWND refuse_fifth(DWORD ex_style, const wchar_t *window_class, const wchar_t *text, DWORD style,
                  RECT b, HWND parent, int id) {
  refused_parent = parent;
  if (id == kTForm1.first_control_id + 4) {
    // The form's error message carries this code, 8, which the test looks for as "system error 8".
    // It is set right before returning so that no other call can overwrite it.
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // The controls before the fifth are really made, so the failure leaves a window with children to
  // clear away. The rectangle holds edges, while the call wants a width and a height.
  return CreateWindowExW(ex_style, window_class, text, style, b.left, b.top, b.right - b.left,
                         b.bottom - b.top, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

BOOL CALLBACK add_class_name(HWND w, LPARAM list) {
  reinterpret_cast<std::vector<std::wstring> *>(list)->push_back(class_of(w));
  // TRUE keeps the enumeration going; FALSE would end it after the first window.
  return TRUE;
}

// The class names of the thread's top-level windows.
std::vector<std::wstring> thread_windows(DWORD thread) {
  std::vector<std::wstring> names;
  EnumThreadWindows(thread, add_class_name, reinterpret_cast<LPARAM>(&names));
  return names;
}

TEST(Win32StartupFailure, AControlThatCannotBeMadeLeavesNoWindowAndIsReported) {
  TApplication application(counted_separator);
  // Captured here because the callback below would get the id of whichever thread runs it.
  const DWORD thread = GetCurrentThreadId();
  std::vector<std::wstring> while_shown;
  // Must be in place before the guarded start, since the error box blocks this thread until
  // something closes it. The windows are listed while the box is still up.
  MessageBoxCloser closer(L"Application Error", [&] { while_shown = thread_windows(thread); });
  const bool started = TApplication::start_guarded(
      [&] { application.create_form({.create_control = refuse_fifth}); });
  // The box's texts and the list of windows are read only after the closer has finished with them.
  closer.join();
  const std::wstring &caption = closer.caption();
  const std::wstring &text = closer.text();

  EXPECT_FALSE(started) << "the program ends with exit code 1";
  EXPECT_EQ(caption, L"Application Error");
  // A search that may only match at position 0 is a test of the beginning; the address that
  // follows changes from run to run and is left out.
  EXPECT_EQ(
      text.rfind(L"Exception std::runtime_error in module quadsolve_win32_shell_tests.exe at ", 0),
      0U)
      << utf8_from_wide(text);
  EXPECT_NE(text.find(L".\r\nCannot create Button1: system error 8.\r\n"), std::wstring::npos)
      << utf8_from_wide(text);
  // The half-made window went before its object: no message, not even
  // those the task-modal box sends the program's windows, can reach it.
  ASSERT_NE(refused_parent, nullptr);
  // The handle is only tested for existence, which is allowed for a window that is already
  // destroyed.
  EXPECT_EQ(IsWindow(refused_parent), FALSE);
  EXPECT_EQ(std::count(while_shown.begin(), while_shown.end(), L"TForm1"), 0);
  // Finding the application window shows that the list was really filled, so the zero for TForm1
  // does not come from an empty list.
  EXPECT_EQ(std::count(while_shown.begin(), while_shown.end(), L"TApplication"), 1);
  EXPECT_EQ(Form1, nullptr);
  // The application itself goes on working: a window can still be made.
  application.create_form();
  EXPECT_NE(Form1, nullptr);
  application.destroy_form();
}

} // namespace
} // namespace quadsolve::shell::win32
