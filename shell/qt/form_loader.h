// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace quadsolve::shell {

// The steps that Designer's stored description needs after setupUi():
// - a "fontPixelSize" property gives a control its font height in pixels
//   (uic stores font sizes in points only);
// - static texts and edit boxes take the size their font gives them;
// - a "designedPosition" property on the window is where its outer
//   top-left corner opens.
void finish_stored_form(QWidget *form);

// Gives w the font height of its "fontPixelSize" property, if it has one.
void apply_pixel_font(QWidget *w);

} // namespace quadsolve::shell
