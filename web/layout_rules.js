// SPDX-License-Identifier: MIT
// The form's layout rules that the page shares with the desktop windows.
// All sizes are in CSS pixels, a pixel at 96 per inch, as the form was
// designed.

// fitted_client_size (shell/layout_rules.h): the client area that holds
// the visible controls, each {left, top, width, height}: they stand where
// they were designed, so it runs from the form's origin to their right
// and bottom edges; never less than 1 x 1.
//   fittedClientSize([{left: 0, top: 8, width: 73, height: 40},
//                     {left: 72, top: 216, width: 209, height: 33}]) -> {width: 281, height: 249}
//   fittedClientSize([]) -> {width: 1, height: 1}
export function fittedClientSize(visibleControls) {
  let width = 1;
  let height = 1;
  for (const b of visibleControls) {
    width = Math.max(width, b.left + b.width);
    height = Math.max(height, b.top + b.height);
  }
  return { width, height };
}
