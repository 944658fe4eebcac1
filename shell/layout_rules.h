// SPDX-License-Identifier: MIT
#pragma once

// The window's layout rules that no toolkit enters into: each front-end
// measures texts and reads the system's metrics, and hands the figures
// in here. All sizes are in pixels.

#include "stored_form.h"

#include <functional>
#include <span>
#include <string_view>

namespace quadsolve::shell {

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size &, const Size &) = default;
};

// A control's bounds in the client area.
struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The client area that holds the visible controls: they stand where they
// were designed, so it runs from the window's origin to their right and
// bottom edges; never less than 1 x 1, which every window system takes.
//   {{0, 8, 73, 40}, {72, 216, 209, 33}} -> {281, 249}
Size fitted_client_size(std::span<const Bounds> visible_controls);

// What a label measures to size itself: its text, or one blank when it
// has none, so that an empty label keeps the height of a line.
//   u"" -> u" ",  u"X=1,00" -> u"X=1,00"
std::u16string_view measured_label_text(std::u16string_view text);

// A static text's size: its caption's extent and four of the system's
// border widths on each axis; an empty caption, the borders alone.
//   ({14, 22}, false, {1, 1}) -> {18, 26};  (any, true, {1, 1}) -> {4, 4}
inline constexpr int kStaticTextBorders = 4;
Size static_text_size(Size caption_extent, bool empty, Size border);

// a * b / c rounded to the nearest integer, halves away from zero, as the
// window systems scale; c must not be 0.
//   mul_div(27, 144, 96) -> 41 (40.5 rounds up),  mul_div(-27, 120, 96) -> -34
int mul_div(int a, int b, int c);

// The layout at a screen resolution: the window's font height grows with
// the pixels per inch; when the height of "0" in that font then differs
// from the stored one, every position, size and own font height is scaled
// by measured / stored height.
//   at the stored 96 dpi: font 27, scaled(v) == v, nothing measured
//   at 144 dpi, "0" measured 48 high for a stored 32: font 41, scaled(72) == 108
struct LayoutScale {
  int font_pixel_height = 0; // the window's font
  int measured = 1;
  int stored = 1;
  [[nodiscard]] int scaled(int v) const { return mul_div(v, measured, stored); }
  friend bool operator==(const LayoutScale &, const LayoutScale &) = default;
};
// measure_zero gives the height of "0" in the window's font at a pixel
// height; it is called only when dpi differs from the stored resolution.
LayoutScale layout_scale(const StoredForm &form, int dpi,
                         const std::function<int(int pixel_height)> &measure_zero);

} // namespace quadsolve::shell
