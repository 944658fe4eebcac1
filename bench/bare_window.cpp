// SPDX-License-Identifier: MIT
// The yardstick for start-up: the least a Qt Widgets program does to put
// a window with a caption on the screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("bare"));
  window.resize(362, 249);
  window.show();
  return QApplication::exec();
}
