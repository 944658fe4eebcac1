// SPDX-License-Identifier: MIT
#include "tform1.h"

#include "application.h"
#include "solve.h"
#include "tform1_description.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

quadsolve::shell::win32::TForm1 *Form1 = nullptr;

namespace quadsolve::shell::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Control ids start above IDOK and IDCANCEL, which the dialog manager
// sends for Enter and Esc: neither may click anything here.
constexpr int kFirstControlId = 100;
// Posted to give back a size that the window system applied from outside.
constexpr UINT kRefit = WM_APP + 1;

// The form's fields, by the names the stored description gives the
// controls.
const std::pair<std::string_view, HWND TForm1::*> kFields[] = {
    {"Label1", &TForm1::Label1},
    {"Edit1", &TForm1::Edit1},
    {"Edit2", &TForm1::Edit2},
    {"Edit3", &TForm1::Edit3},
    {"Button1", &TForm1::Button1},
    {"Button2", &TForm1::Button2},
    {"StaticText1", &TForm1::StaticText1},
    {"StaticText2", &TForm1::StaticText2},
    {"StaticText3", &TForm1::StaticText3},
    {"StaticText4", &TForm1::StaticText4},
    {"StaticText5", &TForm1::StaticText5},
    {"StaticText6", &TForm1::StaticText6},
};

BYTE charset_of(CharSet c) {
  switch (c) {
  case CharSet::Ansi:
    return ANSI_CHARSET;
  case CharSet::Russian:
    return RUSSIAN_CHARSET;
  case CharSet::Default:
    break;
  }
  return DEFAULT_CHARSET;
}

COLORREF color_of(const StoredColor &c, int system) {
  return c.system ? GetSysColor(system) : RGB(c.red, c.green, c.blue);
}

std::wstring window_text(HWND w) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A window the form cannot do without; its absence is a start-up failure,
// which the application reports before the loop would run windowless.
HWND created(HWND window, std::string_view what) {
  if (window == nullptr) {
    throw std::runtime_error("Cannot create " + std::string(what) + ": system error " +
                             std::to_string(GetLastError()));
  }
  return window;
}

} // namespace

TForm1::TForm1(HWND owner) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = window_procedure;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, L"MAINICON");
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = kWindowClass;
  RegisterClassW(&wc);
  // At another resolution than the layout's, the window's font grows with
  // it, and the layout with the height of "0" that this font then has.
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  StoredFont font = kTForm1.font;
  if (dpi != kTForm1.pixels_per_inch) {
    font.pixel_height = MulDiv(font.pixel_height, dpi, kTForm1.pixels_per_inch);
  }
  window_font_ = font_for(font);
  if (dpi != kTForm1.pixels_per_inch) {
    const HGDIOBJ old = SelectObject(screen, window_font_);
    SIZE zero{};
    GetTextExtentPoint32W(screen, L"0", 1, &zero);
    SelectObject(screen, old);
    if (zero.cy != kTForm1.text_height && zero.cy > 0) {
      scale_measured_ = zero.cy;
      scale_stored_ = kTForm1.text_height;
    }
  }
  ReleaseDC(nullptr, screen);
  const std::wstring caption = wide_from_utf8(kTForm1.caption);
  window_ = created(CreateWindowExW(0, kWindowClass, caption.c_str(), kWindowStyle, kTForm1.left,
                                    kTForm1.top, scaled(kTForm1.client_width),
                                    scaled(kTForm1.client_height), owner, nullptr, instance, this),
                    kTForm1.name);
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(window_font_), FALSE);
  create_controls();
  fit();
}

TForm1::~TForm1() {
  if (window_ != nullptr) {
    DestroyWindow(window_);
  }
  for (const HFONT f : fonts_) {
    DeleteObject(f);
  }
}

HFONT TForm1::font_for(const StoredFont &font) {
  // A negative height asks for the character height without the internal
  // leading, as the form stores it.
  const std::wstring face = wide_from_utf8(font.face);
  const HFONT f = CreateFontW(-font.pixel_height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                              FALSE, FALSE, charset_of(font.charset), OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
  fonts_.push_back(f);
  return f;
}

int TForm1::scaled(int stored) const { return MulDiv(stored, scale_measured_, scale_stored_); }

void TForm1::create_controls() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  int id = kFirstControlId;
  // Created in the stored order, which is also the order Tab takes.
  for (const StoredControl &s : kTForm1.controls) {
    const wchar_t *window_class = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD ex_style = 0;
    switch (s.kind) {
    case ControlKind::Edit:
      window_class = L"EDIT";
      style |= WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
      ex_style = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::Button:
      window_class = L"BUTTON";
      style |= WS_TABSTOP | BS_PUSHBUTTON;
      break;
    case ControlKind::Label:
    case ControlKind::StaticText:
      // Left aligned, tabs expanded, "&" marking an accelerator, and no
      // wrapping: each line as wide as its text.
      style |= SS_LEFTNOWORDWRAP;
      break;
    }
    const std::wstring text = wide_from_utf8(s.text);
    Control c;
    c.stored = &s;
    c.window = created(CreateWindowExW(ex_style, window_class, text.c_str(), style,
                                       scaled(s.bounds.left), scaled(s.bounds.top),
                                       scaled(s.bounds.width), scaled(s.bounds.height), window_,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)),
                                       instance, nullptr),
                       s.name);
    if (s.own_font) {
      StoredFont own = s.font;
      own.pixel_height = scaled(own.pixel_height);
      c.font = font_for(own);
    } else {
      c.font = window_font_;
    }
    SendMessageW(c.window, WM_SETFONT, reinterpret_cast<WPARAM>(c.font), FALSE);
    controls_.push_back(c);
    for (const auto &[name, field] : kFields) {
      if (s.name == name) {
        this->*field = c.window;
      }
    }
  }
  for (const Control &c : controls_) {
    size_to_text(c);
    if (!c.stored->accessible_name.empty()) {
      accessible_names_.set(c.window, wide_from_utf8(c.stored->accessible_name));
    }
  }
}

SIZE TForm1::text_extent(const Control &c, const std::wstring &text) {
  const HDC dc = GetDC(c.window);
  const HGDIOBJ old = SelectObject(dc, c.font);
  RECT r{0, 0, 0, 0};
  // Tabs expanded, a line at each carriage return or line feed, no
  // wrapping; an empty text measures as one blank.
  const std::wstring measured = text.empty() ? std::wstring(L" ") : text;
  DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &r,
            DT_CALCRECT | DT_EXPANDTABS | DT_NOCLIP | DT_LEFT);
  SelectObject(dc, old);
  ReleaseDC(c.window, dc);
  return {r.right - r.left, r.bottom - r.top};
}

void TForm1::size_to_text(const Control &c) {
  RECT r{};
  GetWindowRect(c.window, &r);
  MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT *>(&r), 2);
  SIZE size{};
  switch (c.stored->kind) {
  case ControlKind::Label:
    size = text_extent(c, window_text(c.window));
    break;
  case ControlKind::StaticText: {
    // The caption's extent and four border widths on each axis.
    const SIZE text = text_extent(c, window_text(c.window));
    const bool empty = GetWindowTextLengthW(c.window) == 0;
    size = {(empty ? 0 : text.cx) + 4 * GetSystemMetrics(SM_CXBORDER),
            (empty ? 0 : text.cy) + 4 * GetSystemMetrics(SM_CYBORDER)};
    break;
  }
  case ControlKind::Edit: {
    // One line of the font with the sunken border around it.
    const SIZE text = text_extent(c, L"0");
    size = {r.right - r.left, text.cy + 2 * GetSystemMetrics(SM_CYEDGE) + 4};
    break;
  }
  case ControlKind::Button:
    return;
  }
  SetWindowPos(c.window, nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::set_label_text(const std::wstring &text) {
  SetWindowTextW(Label1, text.c_str());
  if (const Control *c = find(Label1)) {
    size_to_text(*c);
  }
  // The static may have drawn the new text in its old bounds already.
  InvalidateRect(Label1, nullptr, TRUE);
  fit();
}

SIZE TForm1::fitted_client_size() const {
  SIZE box{1, 1};
  for (const Control &c : controls_) {
    // The control's own visibility: IsWindowVisible is false for all of
    // them until the window itself shows.
    if ((GetWindowLongW(c.window, GWL_STYLE) & WS_VISIBLE) == 0) {
      continue;
    }
    RECT r{};
    GetWindowRect(c.window, &r);
    MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT *>(&r), 2);
    box.cx = std::max(box.cx, r.right);
    box.cy = std::max(box.cy, r.bottom);
  }
  // The controls stand where they were designed: the client area runs
  // from the window's origin to their right and bottom edges.
  return box;
}

SIZE TForm1::fitted_window_size() const {
  const SIZE client = fitted_client_size();
  RECT outer{0, 0, client.cx, client.cy};
  AdjustWindowRectEx(&outer, kWindowStyle, FALSE, 0);
  return {outer.right - outer.left, outer.bottom - outer.top};
}

void TForm1::fit() {
  const SIZE s = fitted_window_size();
  SetWindowPos(window_, nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

const TForm1::Control *TForm1::find(HWND window) const {
  const auto it = std::find_if(controls_.begin(), controls_.end(),
                               [&](const Control &c) { return c.window == window; });
  return it == controls_.end() ? nullptr : &*it;
}

void TForm1::show(bool maximized) {
  ShowWindow(window_, maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  UpdateWindow(window_);
  SetFocus(Edit1);
}

// The handlers reach the controls through Form1, as every handler of the
// program does, not through this.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
void TForm1::Button1Click() {
  const std::string result = solve(
      utf8_from_wide(window_text(Form1->Edit1)), utf8_from_wide(window_text(Form1->Edit2)),
      utf8_from_wide(window_text(Form1->Edit3)), TApplication::instance().decimal_separator());
  Form1->set_label_text(wide_from_utf8(result));
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
void TForm1::Button2Click() { PostMessageW(Form1->window_, WM_CLOSE, 0, 0); }

LRESULT CALLBACK TForm1::window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto *form = static_cast<TForm1 *>(reinterpret_cast<CREATESTRUCTW *>(l)->lpCreateParams);
    form->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto *form = reinterpret_cast<TForm1 *>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) {
    return DefWindowProcW(window, message, w, l);
  }
  return form->handle_message(message, w, l);
}

LRESULT TForm1::handle_message(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
  case WM_COMMAND:
    if (HIWORD(w) == BN_CLICKED) {
      auto *const control = reinterpret_cast<HWND>(l);
      if (control == Button1) {
        run_guarded([this] { Button1Click(); });
      } else if (control == Button2) {
        run_guarded([this] { Button2Click(); });
      }
    }
    return 0;
  case WM_CTLCOLORSTATIC: {
    auto *const control = reinterpret_cast<HWND>(l);
    const HDC dc = reinterpret_cast<HDC>(w);
    if (const Control *c = find(control)) {
      SetTextColor(dc, color_of(c->stored->font.color, COLOR_WINDOWTEXT));
    }
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  case WM_WINDOWPOSCHANGING: {
    // Any other size, from the border dragged or from maximizing, is
    // replaced by the fitted one; the top-left corner stays.
    auto *pos = reinterpret_cast<WINDOWPOS *>(l);
    if ((pos->flags & SWP_NOSIZE) == 0 && !controls_.empty()) {
      const SIZE s = fitted_window_size();
      pos->cx = s.cx;
      pos->cy = s.cy;
    }
    return 0;
  }
  case WM_GETMINMAXINFO: {
    // Maximized is the fitted size where the window stands, and no drag
    // of the border changes the size either.
    if (controls_.empty()) {
      break;
    }
    auto *info = reinterpret_cast<MINMAXINFO *>(l);
    const SIZE s = fitted_window_size();
    WINDOWPLACEMENT place{};
    place.length = sizeof place;
    GetWindowPlacement(window_, &place);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
    // The normal place is in work-area coordinates, the maximized one
    // relative to the monitor.
    info->ptMaxPosition = {place.rcNormalPosition.left + monitor.rcWork.left -
                               monitor.rcMonitor.left,
                           place.rcNormalPosition.top + monitor.rcWork.top - monitor.rcMonitor.top};
    info->ptMaxSize = {s.cx, s.cy};
    info->ptMinTrackSize = info->ptMaxSize;
    info->ptMaxTrackSize = info->ptMaxSize;
    return 0;
  }
  case WM_SETCURSOR: {
    const Control *c = find(reinterpret_cast<HWND>(w));
    if (c != nullptr && c->stored->hand_cursor && LOWORD(l) == HTCLIENT) {
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      return TRUE;
    }
    break;
  }
  case WM_SYSCOMMAND:
    if ((w & 0xFFF0U) == SC_MINIMIZE) {
      // The whole application goes to its taskbar button.
      ShowWindow(window_, SW_HIDE);
      ShowWindow(GetWindow(window_, GW_OWNER), SW_MINIMIZE);
      return 0;
    }
    break;
  case WM_SIZE: {
    // A window manager may resize the window without asking first (under
    // Wine on X, at mapping): once it has, the fitted size is given back.
    RECT client{};
    GetClientRect(window_, &client);
    const SIZE fitted = fitted_client_size();
    if (w != SIZE_MINIMIZED && !controls_.empty() &&
        (client.right != fitted.cx || client.bottom != fitted.cy)) {
      PostMessageW(window_, kRefit, 0, 0);
    }
    return 0;
  }
  case kRefit:
    fit();
    return 0;
  case WM_ACTIVATE:
    // The focused control is kept while another window (an error report)
    // is active, and gets the focus back after it, as in a dialog.
    if (LOWORD(w) == WA_INACTIVE) {
      if (const HWND focus = GetFocus(); focus != nullptr && IsChild(window_, focus) != 0) {
        focus_ = focus;
      }
    } else if (focus_ != nullptr && IsWindow(focus_) != 0) {
      SetFocus(focus_);
    } else {
      SetFocus(Edit1);
    }
    return 0;
  case WM_CLOSE:
    // Closing the main window ends the program; the window stays until the
    // loop has taken the quit message.
    PostQuitMessage(0);
    return 0;
  default:
    break;
  }
  return DefWindowProcW(window_, message, w, l);
}

} // namespace quadsolve::shell::win32
