// SPDX-License-Identifier: MIT
#include "layout_rules.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace quadsolve::shell {

Size fitted_client_size(std::span<const Bounds> visible_controls) {
  // The 1 x 1 start is the lower limit: an empty span, or controls whose right and bottom edges
  // stay at or below 1, leave it unchanged.
  Size box{1, 1};
  for (const Bounds &b : visible_controls) {
    box.width = std::max(box.width, b.left + b.width);
    box.height = std::max(box.height, b.top + b.height);
  }
  return box;
}

std::u16string_view measured_label_text(std::u16string_view text) {
  // The blank is a literal, so that view stays valid for good; otherwise the result borrows the
  // caller's text and must not outlive it.
  return text.empty() ? std::u16string_view(u" ") : text;
}

Size static_text_size(Size caption_extent, bool empty, Size border) {
  // The extent passed for an empty caption is ignored, since it can still hold a line's height, as
  // in TStaticText::auto_size().
  const Size text = empty ? Size{} : caption_extent;
  return {text.width + kStaticTextBorders * border.width,
          text.height + kStaticTextBorders * border.height};
}

int mul_div(int a, int b, int c) {
  assert(c != 0);
  // Widened before multiplying, so the product of two ints cannot overflow.
  const std::int64_t product = std::int64_t{a} * b;
  // Rounding works on magnitudes and the sign is put back last: for -27 * 120 / 96, 3240 + 48 =
  // 3288, and 3288 / 96 gives 34, hence -34.
  const std::int64_t half = (c < 0 ? -std::int64_t{c} : c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = (product < 0 ? -product : product) + half;
  const std::int64_t quotient = magnitude / (c < 0 ? -std::int64_t{c} : c);
  return static_cast<int>(negative ? -quotient : quotient);
}

LayoutScale layout_scale(const StoredForm &form, int dpi,
                         const std::function<int(int pixel_height)> &measure_zero) {
  LayoutScale scale;
  scale.font_pixel_height = form.font.pixel_height;
  // Returning here keeps measured and stored at 1, so scaled() gives back its argument; a
  // resolution of zero or less is treated like the stored one.
  if (dpi == form.pixels_per_inch || dpi <= 0) {
    return scale;
  }
  scale.font_pixel_height = mul_div(form.font.pixel_height, dpi, form.pixels_per_inch);
  const int zero = measure_zero(scale.font_pixel_height);
  // A font that measures nothing leaves the layout as designed rather
  // than collapsing it.
  if (zero > 0 && zero != form.text_height) {
    scale.measured = zero;
    scale.stored = form.text_height;
  }
  return scale;
}

} // namespace quadsolve::shell
