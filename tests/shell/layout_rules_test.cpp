// SPDX-License-Identifier: MIT
// The layout rules both windows follow, with the header's examples.
#include "layout_rules.h"

#include "tform1_description.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace quadsolve::shell::test {
namespace {

TEST(LayoutRules, HeaderExamples) {
  const std::array<Bounds, 2> controls = {{{0, 8, 73, 40}, {72, 216, 209, 33}}};
  EXPECT_EQ(fitted_client_size(controls), (Size{281, 249}));
  EXPECT_EQ(measured_label_text(u""), u" ");
  EXPECT_EQ(measured_label_text(u"X=1,00"), u"X=1,00");
  EXPECT_EQ(static_text_size({14, 22}, false, {1, 1}), (Size{18, 26}));
  EXPECT_EQ(static_text_size({14, 22}, true, {1, 1}), (Size{4, 4}));
  EXPECT_EQ(mul_div(27, 144, 96), 41);
  EXPECT_EQ(mul_div(-27, 120, 96), -34);
  const LayoutScale designed = layout_scale(kTForm1, 96, [](int) -> int {
    ADD_FAILURE() << "nothing is measured at the stored resolution";
    return 0;
  });
  EXPECT_EQ(designed, (LayoutScale{27, 1, 1}));
  EXPECT_EQ(designed.scaled(72), 72);
  const LayoutScale large = layout_scale(kTForm1, 144, [](int) { return 48; });
  EXPECT_EQ(large.font_pixel_height, 41);
  EXPECT_EQ(large.scaled(72), 108);
}

TEST(LayoutRules, FittingTakesTheFarthestEdgesFromTheOrigin) {
  // No controls, or controls of no size at the origin: the least a window
  // system takes.
  EXPECT_EQ(fitted_client_size({}), (Size{1, 1}));
  const std::array<Bounds, 1> empty = {{{0, 0, 0, 0}}};
  EXPECT_EQ(fitted_client_size(empty), (Size{1, 1}));
  // The stored form's own controls: the right edge of the last static
  // text, the bottom of Button2, not their stored 377 x 249 client area.
  std::vector<Bounds> stored;
  for (const StoredControl &c : kTForm1.controls) {
    if (c.kind != ControlKind::Label) {
      stored.push_back({c.bounds.left, c.bounds.top, c.bounds.width, c.bounds.height});
    }
  }
  EXPECT_EQ(fitted_client_size(stored), (Size{362, 249}));
  // A label wider than the rest widens the box; its top-left corner is
  // not where the box starts.
  stored.push_back({0, 112, 500, 64});
  EXPECT_EQ(fitted_client_size(stored), (Size{500, 249}));
}

TEST(LayoutRules, StaticTextTakesFourBordersPerAxis) {
  EXPECT_EQ(static_text_size({23, 31}, false, {2, 3}), (Size{31, 43}));
  EXPECT_EQ(static_text_size({0, 0}, true, {2, 3}), (Size{8, 12}));
}

TEST(LayoutRules, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, expected;
  };
  const Case cases[] = {
      {1, 1, 2, 1},
      {-1, 1, 2, -1},
      {1, -1, 2, -1},
      {-1, -1, 2, 1},
      {3, 1, -2, -2},
      {5, 1, 4, 1},
      {7, 1, 4, 2},
      {32, 48, 32, 48},
      {INT_MAX, 2, 2, INT_MAX},
      {INT_MIN, 1, 1, INT_MIN},
      {209, 120, 96, 261},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(mul_div(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
  }
}

TEST(LayoutRules, ScalesByTheMeasuredHeightOfZero) {
  int asked = 0;
  // At 120 dpi the font is 34 pixels; a "0" of 40 scales the layout by 40/32.
  const LayoutScale s = layout_scale(kTForm1, 120, [&](int px) {
    asked = px;
    return 40;
  });
  EXPECT_EQ(asked, 34);
  EXPECT_EQ(s.font_pixel_height, 34);
  EXPECT_EQ(s.scaled(209), 261);
  EXPECT_EQ(s.scaled(-27), -34);
  // The font's "0" as stored: the font grows, the layout does not.
  const LayoutScale same = layout_scale(kTForm1, 120, [](int) { return 32; });
  EXPECT_EQ(same, (LayoutScale{34, 1, 1}));
  // A font that measures nothing leaves the layout as designed.
  EXPECT_EQ(layout_scale(kTForm1, 192, [](int) { return 0; }), (LayoutScale{54, 1, 1}));
}

} // namespace
} // namespace quadsolve::shell::test
