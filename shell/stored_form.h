// SPDX-License-Identifier: MIT
#pragma once

// The main window's stored description, free of any toolkit: what
// shell/tform1.ui holds, as a table that form_description.py writes at
// build time (tform1_description.h), so that a front-end without Qt builds
// the same window from the same file.

#include <cstdint>
#include <span>
#include <string_view>

namespace quadsolve::shell {

enum class ControlKind : std::uint8_t { Label, Edit, Button, StaticText };

// The character set a font is asked for in, as Windows names them.
enum class CharSet : std::uint8_t { Default, Ansi, Russian };

// A colour of its own, or (system) the system's colour for the control's
// text.
struct StoredColor {
  bool system = true;
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

struct StoredFont {
  std::string_view face;
  int pixel_height = 0; // the character height, without internal leading
  CharSet charset = CharSet::Default;
  bool bold = false;
  StoredColor color;
};

struct StoredRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct StoredControl {
  std::string_view name;
  ControlKind kind = ControlKind::Label;
  StoredRect bounds;     // in the client area, at 96 pixels per inch
  std::string_view text; // UTF-8
  bool own_font = false; // false: the window's font
  StoredFont font;       // the control's, or the window's when !own_font
  int tab_order = -1;    // the focusable controls first; -1 for a label
  bool tab_stop = false; // takes the focus with Tab
  bool hand_cursor = false;
  std::string_view accessible_name; // UTF-8; empty when the text names it
};

struct StoredForm {
  std::string_view name;
  std::string_view caption; // UTF-8
  int left = 0;             // the outer top-left corner on the screen
  int top = 0;
  int client_width = 0; // as stored; the window fits itself to its controls
  int client_height = 0;
  // The layout's design: at this many pixels per inch the height of "0" in
  // the window's font is text_height. The window scales itself by the
  // height it measures at the screen's resolution.
  int pixels_per_inch = 96;
  int text_height = 0;
  // The first control's id; the others follow in the stored order.
  int first_control_id = 0;
  StoredFont font;
  std::span<const StoredControl> controls; // in the stored order
};

} // namespace quadsolve::shell
