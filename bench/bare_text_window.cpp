// SPDX-License-Identifier: MIT
// The second yardstick: a bare window that shows one line of text, so
// that it pays, as every window with text does, for the font set-up that
// the bare window never needs.
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("bare"));
  window.setWindowTitle(QStringLiteral("bare"));
  window.resize(362, 249);
  window.show();
  return QApplication::exec();
}
