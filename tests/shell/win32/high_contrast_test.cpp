// SPDX-License-Identifier: MIT
// The window under the user's high-contrast theme: its texts in the
// system's colours while the theme is on, at the start and after the
// settings change that turns it on, and in the stored colours again once
// it is off. Wine answers SPI_GETHIGHCONTRAST with "off" whatever is set,
// and refuses SPI_SETHIGHCONTRAST, so the test says itself whether the
// theme is on (the form's query) and sends the settings change as the
// system does; the theme's colours are the system's own, set with
// SetSysColors for the test's length. Each state is read back twice: from
// the window's WM_CTLCOLORSTATIC answers and from its pixels, which go to
// $QUADSOLVE_SCREENSHOTS as a bitmap where that is set.
#include "application.h"
#include "tform1.h"
#include "wide_text.h"
#include "window_queries.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace quadsolve::shell::win32 {
namespace {

bool theme_on = false;
bool test_high_contrast() { return theme_on; }
DecimalSeparator comma() { return *DecimalSeparator::from_utf8(","); }

// A high-contrast black theme's colours for what the window draws with,
// in place while the object lives; the system's own come back after.
class ThemeColours {
public:
  ThemeColours() {
    for (std::size_t i = 0; i < kElements.size(); ++i) {
      saved_[i] = GetSysColor(kElements[i]);
    }
    SetSysColors(static_cast<int>(kElements.size()), kElements.data(), kTheme.data());
  }
  ThemeColours(const ThemeColours &) = delete;
  ThemeColours &operator=(const ThemeColours &) = delete;
  ~ThemeColours() {
    SetSysColors(static_cast<int>(kElements.size()), kElements.data(), saved_.data());
  }

private:
  static constexpr std::array<int, 6> kElements = {COLOR_WINDOW,    COLOR_WINDOWTEXT,
                                                   COLOR_BTNFACE,   COLOR_BTNTEXT,
                                                   COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT};
  static constexpr std::array<COLORREF, 6> kTheme = {RGB(0, 0, 0),      RGB(255, 255, 255),
                                                     RGB(0, 0, 0),      RGB(255, 255, 255),
                                                     RGB(26, 235, 255), RGB(0, 0, 0)};
  std::array<COLORREF, 6> saved_{};
};

// What the window answers a static control's WM_CTLCOLORSTATIC with.
struct StaticColours {
  COLORREF text;
  COLORREF background;
  COLORREF brush;
};

StaticColours colours_of(HWND form, HWND control) {
  const HDC dc = GetDC(control);
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
      form, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  LOGBRUSH b{};
  GetObjectW(brush, sizeof(b), &b);
  const StaticColours got{GetTextColor(dc), GetBkColor(dc), b.lbColor};
  ReleaseDC(control, dc);
  return got;
}

// The form's client area as the screen shows it, one COLORREF a pixel.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels; // top row first
  // A pixel of the form's own face, below the label and left of the
  // buttons.
  [[nodiscard]] COLORREF face() const {
    return pixels[static_cast<std::size_t>((height - 1) * width)];
  }
  [[nodiscard]] int count(COLORREF colour, RECT in) const {
    int n = 0;
    for (int y = in.top; y < in.bottom; ++y) {
      for (int x = in.left; x < in.right; ++x) {
        n += pixels[static_cast<std::size_t>(y * width + x)] == colour ? 1 : 0;
      }
    }
    return n;
  }
};

void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The client area's pixels; saved as NAME.bmp in $QUADSOLVE_SCREENSHOTS.
Picture picture_of(HWND form, const char *name) {
  RedrawWindow(form, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pump();
  RECT client{};
  GetClientRect(form, &client);
  Picture p{client.right, client.bottom, {}};
  const HDC screen = GetDC(form);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, p.width, p.height);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, p.width, p.height, screen, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = p.width;
  info.bmiHeader.biHeight = -p.height; // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<RGBQUAD> rows(static_cast<std::size_t>(p.width * p.height));
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(p.height), rows.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(form, screen);
  for (const RGBQUAD q : rows) {
    p.pixels.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
  }
  if (const char *folder = std::getenv("QUADSOLVE_SCREENSHOTS")) {
    const std::wstring dir = wide_from_utf8(folder);
    CreateDirectoryW(dir.c_str(), nullptr);
    const std::wstring path = dir + L"\\" + wide_from_utf8(name) + L".bmp";
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      const DWORD bytes = static_cast<DWORD>(rows.size() * sizeof(RGBQUAD));
      BITMAPFILEHEADER head{};
      head.bfType = 0x4D42; // "BM"
      head.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
      head.bfSize = head.bfOffBits + bytes;
      DWORD written = 0;
      WriteFile(file, &head, sizeof(head), &written, nullptr);
      WriteFile(file, &info.bmiHeader, sizeof(info.bmiHeader), &written, nullptr);
      WriteFile(file, rows.data(), bytes, &written, nullptr);
      CloseHandle(file);
    }
  }
  return p;
}

constexpr COLORREF kStoredRed = RGB(255, 0, 0);
constexpr COLORREF kStoredGreen = RGB(0, 128, 0);

std::string state_name(const char *state) {
  return std::string("win32-") + (sizeof(void *) == 8 ? "x64" : "x86") + "-" + state;
}

// Every text in the stored colours, the form's face the system's.
void expect_stored(HWND form, const char *state) {
  EXPECT_EQ(colours_of(form, Form1->Label1).text, kStoredRed) << state;
  EXPECT_EQ(colours_of(form, Form1->StaticText1).text, kStoredGreen) << state;
  const Picture p = picture_of(form, state_name(state).c_str());
  EXPECT_GT(p.count(kStoredRed, client_rect_of(Form1->Label1)), 0) << state;
  EXPECT_GT(p.count(kStoredGreen, client_rect_of(Form1->StaticText1)), 0) << state;
  EXPECT_EQ(p.face(), GetSysColor(COLOR_BTNFACE)) << state;
}

// Every text in the theme's text colour on its face, none in a stored one.
void expect_theme(HWND form, const char *state) {
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (const HWND c : {Form1->Label1, Form1->StaticText1, Form1->StaticText2, Form1->StaticText3,
                       Form1->StaticText4, Form1->StaticText5}) {
    const StaticColours got = colours_of(form, c);
    EXPECT_EQ(got.text, text) << state;
    EXPECT_EQ(got.background, face) << state;
    EXPECT_EQ(got.brush, face) << state;
  }
  const Picture p = picture_of(form, state_name(state).c_str());
  RECT all{0, 0, p.width, p.height};
  EXPECT_EQ(p.count(kStoredRed, all), 0) << state;
  EXPECT_EQ(p.count(kStoredGreen, all), 0) << state;
  EXPECT_GT(p.count(text, client_rect_of(Form1->StaticText1)), 0) << state;
  EXPECT_GT(p.count(face, client_rect_of(Form1->StaticText1)), 0) << state;
  EXPECT_EQ(p.face(), face) << state;
}

TEST(Win32HighContrast, TextsTakeTheSystemColoursWhileTheThemeIsOn) {
  TApplication application(comma);
  application.create_form({.high_contrast = test_high_contrast});
  const HWND form = Form1->handle();
  Form1->show();
  SetWindowTextW(Form1->Edit1, L"1");
  SetWindowTextW(Form1->Edit2, L"-3");
  SetWindowTextW(Form1->Edit3, L"2");
  Form1->Button1Click();
  expect_stored(form, "normal");
  {
    const ThemeColours theme;
    theme_on = true;
    SendMessageW(form, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    expect_theme(form, "high-contrast");
    theme_on = false;
    SendMessageW(form, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
  }
  // The system's colours are back, and so are the stored ones.
  SendMessageW(form, WM_SYSCOLORCHANGE, 0, 0);
  expect_stored(form, "high-contrast-off");
  application.destroy_form();
}

TEST(Win32HighContrast, AWindowStartedUnderTheThemeDrawsInItsColoursFromTheFirst) {
  const ThemeColours theme;
  theme_on = true;
  TApplication application(comma);
  application.create_form({.high_contrast = test_high_contrast});
  Form1->show();
  expect_theme(Form1->handle(), "started-high-contrast");
  // A change of the system's colours alone asks again, and finds it off.
  theme_on = false;
  SendMessageW(Form1->handle(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(colours_of(Form1->handle(), Form1->Label1).text, kStoredRed);
  application.destroy_form();
}

} // namespace
} // namespace quadsolve::shell::win32
