// SPDX-License-Identifier: MIT
#include "tform1.h"

#include "application.h"
#include "throwing_solve.h"
#include "windows_text.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>
#include <string>
#include <string_view>

quadsolve::shell::win32::TForm1 *Form1 = nullptr;

namespace quadsolve::shell::win32 {

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Posted to give back a size that the window system applied from outside.
constexpr UINT kRefit = WM_APP + 1;

// The form's fields, in the stored order of the controls.
#define QUADSOLVE_FIELD_OF(name) &TForm1::name,
constexpr std::array kFields = {QUADSOLVE_TFORM1_CONTROLS(QUADSOLVE_FIELD_OF)};
#undef QUADSOLVE_FIELD_OF
static_assert(kFields.size() == kTForm1.controls.size());

// The per-monitor functions of Windows 10; older systems lay the window
// out at the system's resolution.
template <class Function> Function user32_function(const char *name) {
  // Through the generic function type, as GetProcAddress's result is meant
  // to be converted.
  return reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}
using GetDpiForWindowFunction = UINT(WINAPI *)(HWND);
using GetSystemMetricsForDpiFunction = int(WINAPI *)(int, UINT);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI *)(LPRECT, DWORD, BOOL, DWORD, UINT);

int screen_dpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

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

UniqueFont font_for(const StoredFont &font, int pixel_height) {
  // A negative height asks for the character height without the internal
  // leading, as the form stores it.
  const std::wstring face = wide_from_utf8(font.face);
  return UniqueFont(CreateFontW(-pixel_height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                                FALSE, FALSE, charset_of(font.charset), OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str()));
}

std::wstring window_text(HWND w) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
  return text;
}

HWND create_system_control(DWORD ex_style, const wchar_t *window_class, const wchar_t *text,
                           DWORD style, RECT bounds, HWND parent, int id) {
  return CreateWindowExW(ex_style, window_class, text, style, bounds.left, bounds.top,
                         bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

RECT bounds_in_parent(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT *>(&r), 2);
  return r;
}

} // namespace

TForm1::TForm1(HWND owner, Options options) {
  try {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring caption = wide_from_utf8(kTForm1.caption);
    create({.name = L"TForm1",
            .icon = LoadIconW(instance, L"MAINICON"),
            .cursor = LoadCursorW(nullptr, IDC_ARROW),
            .background = GetSysColorBrush(COLOR_BTNFACE)},
           0, caption.c_str(), kWindowStyle,
           {kTForm1.left, kTForm1.top, kTForm1.left + kTForm1.client_width,
            kTForm1.top + kTForm1.client_height},
           owner);
    create_controls(options.create_control != nullptr ? options.create_control
                                                      : create_system_control);
    int dpi = options.dpi;
    if (dpi <= 0) {
      // The monitor the window stands on, where the system tells it.
      const auto for_window = user32_function<GetDpiForWindowFunction>("GetDpiForWindow");
      dpi = for_window != nullptr ? static_cast<int>(for_window(handle())) : screen_dpi();
    }
    lay_out(dpi);
  } catch (...) {
    // The controls and the window go while this object is whole; no
    // message can reach it afterwards.
    destroy();
    throw;
  }
}

TForm1::~TForm1() { destroy(); }

void TForm1::create_controls(FormOptions::CreateControl create_control) {
  int id = kTForm1.first_control_id;
  for (std::size_t i = 0; i < kTForm1.controls.size(); ++i) {
    const StoredControl &s = kTForm1.controls[i];
    const wchar_t *window_class = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE | (s.tab_stop ? WS_TABSTOP : 0);
    DWORD ex_style = 0;
    switch (s.kind) {
    case ControlKind::Edit:
      window_class = L"EDIT";
      style |= ES_AUTOHSCROLL | ES_LEFT;
      ex_style = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::Button:
      window_class = L"BUTTON";
      style |= BS_PUSHBUTTON;
      break;
    case ControlKind::Label:
    case ControlKind::StaticText:
      // Left aligned, tabs expanded, "&" marking an accelerator, and no
      // wrapping: each line as wide as its text.
      style |= SS_LEFTNOWORDWRAP;
      break;
    }
    const std::wstring text = wide_from_utf8(s.text);
    const HWND w =
        create_control(ex_style, window_class, text.c_str(), style, RECT{}, handle(), id++);
    if (w == nullptr) {
      // Without it the form is not the stored one: a start-up failure,
      // which the application reports before the loop would run.
      throw std::runtime_error("Cannot create " + std::string(s.name) + ": system error " +
                               std::to_string(GetLastError()));
    }
    controls_.push_back({.window = w, .stored = &s});
    this->*kFields[i] = w;
  }
  // Tab and Shift+Tab follow the children's order, which is made the
  // stored tab order here; the ids stay in the stored order.
  std::vector<std::size_t> by_tab_order(controls_.size());
  std::iota(by_tab_order.begin(), by_tab_order.end(), std::size_t{0});
  std::stable_sort(by_tab_order.begin(), by_tab_order.end(), [&](std::size_t a, std::size_t b) {
    return controls_[a].stored->tab_order < controls_[b].stored->tab_order;
  });
  for (const std::size_t i : by_tab_order) {
    SetWindowPos(controls_[i].window, HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  for (const Control &c : controls_) {
    if (!c.stored->accessible_name.empty()) {
      accessible_names_.set(c.window, wide_from_utf8(c.stored->accessible_name));
    }
  }
}

void TForm1::lay_out(int dpi) {
  dpi_ = dpi;
  scale_ = layout_scale(kTForm1, dpi, [](int pixel_height) {
    const UniqueFont font = font_for(kTForm1.font, pixel_height);
    const WindowDC screen(nullptr, font.get());
    SIZE zero{};
    GetTextExtentPoint32W(screen.get(), L"0", 1, &zero);
    return static_cast<int>(zero.cy);
  });
  // The new fonts are in place before the old ones go.
  UniqueFont window_font = font_for(kTForm1.font, scale_.font_pixel_height);
  std::vector<UniqueFont> fonts;
  for (Control &c : controls_) {
    if (c.stored->own_font) {
      fonts.push_back(font_for(c.stored->font, scale_.scaled(c.stored->font.pixel_height)));
      c.font = fonts.back().get();
    } else {
      c.font = window_font.get();
    }
    SendMessageW(c.window, WM_SETFONT, reinterpret_cast<WPARAM>(c.font), FALSE);
    const StoredRect &b = c.stored->bounds;
    SetWindowPos(c.window, nullptr, scale_.scaled(b.left), scale_.scaled(b.top),
                 scale_.scaled(b.width), scale_.scaled(b.height), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  window_font_.swap(window_font);
  fonts_.swap(fonts);
  for (const Control &c : controls_) {
    size_to_text(c);
  }
  InvalidateRect(handle(), nullptr, TRUE);
  fit();
}

int TForm1::metric(int index) const {
  static const auto kForDpi =
      user32_function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
  return kForDpi != nullptr ? kForDpi(index, static_cast<UINT>(dpi_)) : GetSystemMetrics(index);
}

Size TForm1::text_extent(const Control &c, const std::wstring &text) {
  const WindowDC dc(c.window, c.font);
  RECT r{0, 0, 0, 0};
  // Tabs expanded, a line at each carriage return or line feed, no
  // wrapping.
  DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_EXPANDTABS | DT_NOCLIP | DT_LEFT);
  return {static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)};
}

void TForm1::size_to_text(const Control &c) {
  Size size;
  switch (c.stored->kind) {
  case ControlKind::Label: {
    const std::wstring text = window_text(c.window);
    const std::u16string_view measured =
        measured_label_text({reinterpret_cast<const char16_t *>(text.data()), text.size()});
    size = text_extent(c, std::wstring(measured.begin(), measured.end()));
    break;
  }
  case ControlKind::StaticText: {
    const std::wstring text = window_text(c.window);
    size = static_text_size(text_extent(c, text), text.empty(),
                            {metric(SM_CXBORDER), metric(SM_CYBORDER)});
    break;
  }
  case ControlKind::Edit: {
    // One line of the font with the sunken border around it.
    const RECT r = bounds_in_parent(c.window);
    size = {static_cast<int>(r.right - r.left),
            text_extent(c, L"0").height + 2 * metric(SM_CYEDGE) + 4};
    break;
  }
  case ControlKind::Button:
    return;
  }
  SetWindowPos(c.window, nullptr, 0, 0, size.width, size.height,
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

Size TForm1::fitted_client_size() const {
  std::vector<Bounds> visible;
  for (const Control &c : controls_) {
    // The control's own visibility: IsWindowVisible is false for all of
    // them until the window itself shows.
    if ((GetWindowLongW(c.window, GWL_STYLE) & WS_VISIBLE) != 0) {
      const RECT r = bounds_in_parent(c.window);
      visible.push_back({static_cast<int>(r.left), static_cast<int>(r.top),
                         static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)});
    }
  }
  return shell::fitted_client_size(visible);
}

SIZE TForm1::fitted_window_size() const {
  const Size client = fitted_client_size();
  RECT outer{0, 0, client.width, client.height};
  // The frame at the resolution the system draws this window's frame in,
  // which is the layout's but where a test lays the window out at another.
  static const auto kWindowDpi = user32_function<GetDpiForWindowFunction>("GetDpiForWindow");
  static const auto kAdjust =
      user32_function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
  if (kWindowDpi == nullptr || kAdjust == nullptr ||
      kAdjust(&outer, kWindowStyle, FALSE, 0, kWindowDpi(handle())) == 0) {
    AdjustWindowRectEx(&outer, kWindowStyle, FALSE, 0);
  }
  return {outer.right - outer.left, outer.bottom - outer.top};
}

void TForm1::fit() {
  const SIZE s = fitted_window_size();
  SetWindowPos(handle(), nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

const TForm1::Control *TForm1::find(HWND window) const {
  const auto it = std::find_if(controls_.begin(), controls_.end(),
                               [&](const Control &c) { return c.window == window; });
  return it == controls_.end() ? nullptr : &*it;
}

void TForm1::show(bool maximized) {
  ShowWindow(handle(), maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  UpdateWindow(handle());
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
void TForm1::Button2Click() { PostMessageW(Form1->handle(), WM_CLOSE, 0, 0); }

LRESULT TForm1::on_message(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
  case WM_COMMAND:
    return on_command(w, l);
  case WM_CTLCOLORSTATIC:
    return on_ctlcolorstatic(w, l);
  case WM_WINDOWPOSCHANGING:
    return on_windowposchanging(l);
  case WM_GETMINMAXINFO:
    return on_getminmaxinfo(l);
  case WM_SETCURSOR:
    return on_setcursor(w, l);
  case WM_SYSCOMMAND:
    return on_syscommand(w, l);
  case WM_SIZE:
    return on_size(w);
  case kRefit:
    fit();
    return 0;
  case WM_ACTIVATE:
    return on_activate(w);
  case WM_DPICHANGED:
    return on_dpichanged(w, l);
  case WM_DESTROY:
    return on_destroy();
  case WM_CLOSE:
    return on_close();
  default:
    return default_handling(message, w, l);
  }
}

LRESULT TForm1::on_command(WPARAM w, LPARAM l) {
  if (HIWORD(w) == BN_CLICKED) {
    auto *const control = reinterpret_cast<HWND>(l);
    if (control == Button1) {
      report_guarded([this] { Button1Click(); });
    } else if (control == Button2) {
      report_guarded([this] { Button2Click(); });
    }
  }
  return 0;
}

LRESULT TForm1::on_ctlcolorstatic(WPARAM w, LPARAM l) {
  const HDC dc = reinterpret_cast<HDC>(w);
  if (const Control *c = find(reinterpret_cast<HWND>(l))) {
    SetTextColor(dc, color_of(c->stored->font.color, COLOR_WINDOWTEXT));
  }
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT TForm1::on_windowposchanging(LPARAM l) {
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

LRESULT TForm1::on_getminmaxinfo(LPARAM l) {
  if (controls_.empty()) {
    return default_handling(WM_GETMINMAXINFO, 0, l);
  }
  // Maximized is the fitted size where the window stands, and no drag of
  // the border changes the size either.
  auto *info = reinterpret_cast<MINMAXINFO *>(l);
  const SIZE s = fitted_window_size();
  WINDOWPLACEMENT place{};
  place.length = sizeof place;
  GetWindowPlacement(handle(), &place);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(handle(), MONITOR_DEFAULTTONEAREST), &monitor);
  // The normal place is in work-area coordinates, the maximized one
  // relative to the monitor.
  info->ptMaxPosition = {place.rcNormalPosition.left + monitor.rcWork.left - monitor.rcMonitor.left,
                         place.rcNormalPosition.top + monitor.rcWork.top - monitor.rcMonitor.top};
  info->ptMaxSize = {s.cx, s.cy};
  info->ptMinTrackSize = info->ptMaxSize;
  info->ptMaxTrackSize = info->ptMaxSize;
  return 0;
}

LRESULT TForm1::on_setcursor(WPARAM w, LPARAM l) {
  const Control *c = find(reinterpret_cast<HWND>(w));
  if (c != nullptr && c->stored->hand_cursor && LOWORD(l) == HTCLIENT) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
  }
  return default_handling(WM_SETCURSOR, w, l);
}

LRESULT TForm1::on_syscommand(WPARAM w, LPARAM l) {
  if ((w & 0xFFF0U) == SC_MINIMIZE) {
    // The whole application goes to its taskbar button.
    ShowWindow(handle(), SW_HIDE);
    ShowWindow(GetWindow(handle(), GW_OWNER), SW_MINIMIZE);
    return 0;
  }
  return default_handling(WM_SYSCOMMAND, w, l);
}

LRESULT TForm1::on_size(WPARAM w) {
  // A window manager may resize the window without asking first (under
  // Wine on X, at mapping): once it has, the fitted size is given back.
  RECT client{};
  GetClientRect(handle(), &client);
  const Size fitted = fitted_client_size();
  if (w != SIZE_MINIMIZED && !controls_.empty() &&
      (client.right != fitted.width || client.bottom != fitted.height)) {
    PostMessageW(handle(), kRefit, 0, 0);
  }
  return 0;
}

LRESULT TForm1::on_activate(WPARAM w) {
  // The focused control is kept while another window (an error report) is
  // active, and gets the focus back after it, as in a dialog.
  if (LOWORD(w) == WA_INACTIVE) {
    if (const HWND focus = GetFocus(); focus != nullptr && IsChild(handle(), focus) != 0) {
      focus_ = focus;
    }
  } else if (focus_ != nullptr && IsWindow(focus_) != 0) {
    SetFocus(focus_);
  } else {
    SetFocus(Edit1);
  }
  return 0;
}

LRESULT TForm1::on_dpichanged(WPARAM w, LPARAM l) {
  // Moved to a monitor of another resolution: the stored layout at the
  // new one, as a window started there has it, at the place the system
  // suggests and the fitted size.
  lay_out(HIWORD(w));
  const auto *suggested = reinterpret_cast<const RECT *>(l);
  const SIZE s = fitted_window_size();
  SetWindowPos(handle(), nullptr, suggested->left, suggested->top, s.cx, s.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

LRESULT TForm1::on_destroy() {
  accessible_names_.clear();
  return 0;
}

LRESULT TForm1::on_close() {
  // Closing the main window ends the program; the window stays until the
  // loop has taken the quit message.
  PostQuitMessage(0);
  return 0;
}

} // namespace quadsolve::shell::win32
