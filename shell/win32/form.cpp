// SPDX-License-Identifier: MIT
#include "form.h"

#include "application.h"
#include "wide_text.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace quadsolve::shell::win32 {

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Posted to give back a size that the window system applied from outside.
constexpr UINT kRefit = WM_APP + 1;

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

bool system_high_contrast() {
  HIGHCONTRASTW high_contrast{};
  high_contrast.cbSize = sizeof(high_contrast);
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(high_contrast), &high_contrast, 0) !=
             FALSE &&
         (high_contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

std::wstring window_text(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

TForm::TForm(const StoredForm &form, HWND owner, std::vector<ClickHandler> clicks, Options options)
    : form_(form), high_contrast_query_(options.high_contrast != nullptr ? options.high_contrast
                                                                         : system_high_contrast),
      high_contrast_(high_contrast_query_()) {
  try {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // The form's name is its window class, as a window finder names it.
    const std::wstring name = wide_from_utf8(form.name);
    const std::wstring caption = wide_from_utf8(form.caption);
    create({.name = name.c_str(),
            .icon = LoadIconW(instance, L"MAINICON"),
            .cursor = LoadCursorW(nullptr, IDC_ARROW),
            // The colour's index, not a brush: the face is the system's
            // colour at each erase, whatever theme or colours come later.
            .background = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1))},
           0, caption.c_str(), kWindowStyle,
           {form.left, form.top, form.left + form.client_width, form.top + form.client_height},
           owner);
    create_controls(options.create_control != nullptr ? options.create_control
                                                      : create_system_control);
    bind_clicks(std::move(clicks));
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

TForm::~TForm() { destroy(); }

void TForm::create_controls(FormOptions::CreateControl create_control) {
  int id = form_.first_control_id;
  for (const StoredControl &s : form_.controls) {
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
    if (first_stop_ == nullptr && controls_[i].stored->tab_stop) {
      first_stop_ = controls_[i].window;
    }
  }
  for (const Control &c : controls_) {
    if (!c.stored->accessible_name.empty()) {
      accessible_names_.set(c.window, wide_from_utf8(c.stored->accessible_name));
    }
  }
}

void TForm::bind_clicks(std::vector<ClickHandler> clicks) {
  for (ClickHandler &click : clicks) {
    const auto it = std::find_if(controls_.begin(), controls_.end(),
                                 [&](const Control &c) { return c.stored->name == click.control; });
    if (it == controls_.end() || it->stored->kind != ControlKind::Button) {
      // A handler that no click could ever reach is the program's mistake,
      // told when the form is made rather than never.
      throw std::invalid_argument("No button " + std::string(click.control) + " in " +
                                  std::string(form_.name) + " for a click handler");
    }
    it->click = std::move(click.handler);
  }
}

HWND TForm::control(std::string_view name) const {
  const auto it = std::find_if(controls_.begin(), controls_.end(),
                               [&](const Control &c) { return c.stored->name == name; });
  if (it == controls_.end()) {
    throw std::invalid_argument("No control " + std::string(name) + " in " +
                                std::string(form_.name));
  }
  return it->window;
}

void TForm::lay_out(int dpi) {
  dpi_ = dpi;
  scale_ = layout_scale(form_, dpi, [this](int pixel_height) {
    const UniqueFont font = font_for(form_.font, pixel_height);
    const WindowDC screen(nullptr, font.get());
    SIZE zero{};
    GetTextExtentPoint32W(screen.get(), L"0", 1, &zero);
    return static_cast<int>(zero.cy);
  });
  // The new fonts are in place before the old ones go.
  UniqueFont window_font = font_for(form_.font, scale_.font_pixel_height);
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

int TForm::metric(int index) const {
  static const auto kForDpi =
      user32_function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
  return kForDpi != nullptr ? kForDpi(index, static_cast<UINT>(dpi_)) : GetSystemMetrics(index);
}

Size TForm::text_extent(const Control &c, const std::wstring &text) {
  const WindowDC dc(c.window, c.font);
  RECT r{0, 0, 0, 0};
  // Tabs expanded, a line at each carriage return or line feed, no
  // wrapping.
  DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_EXPANDTABS | DT_NOCLIP | DT_LEFT);
  return {static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)};
}

void TForm::size_to_text(const Control &c) const {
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

void TForm::set_text(HWND control, const std::wstring &text) {
  SetWindowTextW(control, text.c_str());
  if (const Control *c = find(control)) {
    size_to_text(*c);
  }
  // The static may have drawn the new text in its old bounds already.
  InvalidateRect(control, nullptr, TRUE);
  fit();
}

Size TForm::fitted_client_size() const {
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

SIZE TForm::fitted_window_size() const {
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

void TForm::fit() const {
  const SIZE s = fitted_window_size();
  SetWindowPos(handle(), nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

const TForm::Control *TForm::find(HWND window) const {
  const auto it = std::find_if(controls_.begin(), controls_.end(),
                               [&](const Control &c) { return c.window == window; });
  return it == controls_.end() ? nullptr : &*it;
}

void TForm::focus_first_stop() const {
  if (first_stop_ != nullptr) {
    SetFocus(first_stop_);
  }
}

void TForm::show(bool maximized) {
  ShowWindow(handle(), maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  UpdateWindow(handle());
  focus_first_stop();
}

void TForm::close() const { PostMessageW(handle(), WM_CLOSE, 0, 0); }

LRESULT TForm::on_message(UINT message, WPARAM w, LPARAM l) {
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
  // The theme is turned on or off with the first; the second follows
  // every change of the system's colours, a theme's among them.
  case WM_SETTINGCHANGE:
  case WM_SYSCOLORCHANGE:
    return on_settingchange();
  case WM_DESTROY:
    return on_destroy();
  case WM_CLOSE:
    return on_close();
  default:
    return default_handling(message, w, l);
  }
}

LRESULT TForm::on_command(WPARAM w, LPARAM l) const {
  if (HIWORD(w) == BN_CLICKED) {
    const Control *c = find(reinterpret_cast<HWND>(l));
    if (c != nullptr && c->click) {
      report_guarded(c->click);
    }
  }
  return 0;
}

LRESULT TForm::on_ctlcolorstatic(WPARAM w, LPARAM l) const {
  const HDC dc = reinterpret_cast<HDC>(w);
  if (const Control *c = find(reinterpret_cast<HWND>(l))) {
    SetTextColor(dc, high_contrast_ ? GetSysColor(COLOR_WINDOWTEXT)
                                    : color_of(c->stored->font.color, COLOR_WINDOWTEXT));
  }
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT TForm::on_windowposchanging(LPARAM l) const {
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

LRESULT TForm::on_getminmaxinfo(LPARAM l) const {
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

LRESULT TForm::on_setcursor(WPARAM w, LPARAM l) const {
  const Control *c = find(reinterpret_cast<HWND>(w));
  if (c != nullptr && c->stored->hand_cursor && LOWORD(l) == HTCLIENT) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
  }
  return default_handling(WM_SETCURSOR, w, l);
}

LRESULT TForm::on_syscommand(WPARAM w, LPARAM l) const {
  if ((w & 0xFFF0U) == SC_MINIMIZE) {
    // The whole application goes to its taskbar button.
    ShowWindow(handle(), SW_HIDE);
    ShowWindow(GetWindow(handle(), GW_OWNER), SW_MINIMIZE);
    return 0;
  }
  return default_handling(WM_SYSCOMMAND, w, l);
}

LRESULT TForm::on_size(WPARAM w) const {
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

LRESULT TForm::on_activate(WPARAM w) {
  // The focused control is kept while another window (an error report) is
  // active, and gets the focus back after it, as in a dialog.
  if (LOWORD(w) == WA_INACTIVE) {
    if (const HWND focus = GetFocus(); focus != nullptr && IsChild(handle(), focus) != 0) {
      focus_ = focus;
    }
  } else if (focus_ != nullptr && IsWindow(focus_) != 0) {
    SetFocus(focus_);
  } else {
    focus_first_stop();
  }
  return 0;
}

LRESULT TForm::on_dpichanged(WPARAM w, LPARAM l) {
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

LRESULT TForm::on_settingchange() {
  high_contrast_ = high_contrast_query_();
  // The texts in the colours that now hold; the background brushes are
  // the system's own and follow by themselves.
  RedrawWindow(handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return 0;
}

LRESULT TForm::on_destroy() {
  accessible_names_.clear();
  return 0;
}

LRESULT TForm::on_close() {
  // Closing the main window ends the program; the window stays until the
  // loop has taken the quit message.
  PostQuitMessage(0);
  return 0;
}

} // namespace quadsolve::shell::win32
