// SPDX-License-Identifier: MIT
// The fair yardstick for the window's start-up: the same window with the
// same controls, captions, fonts and colours, made in plain code with
// Qt's own classes, without a stored description, handler guard or icon.
// Whatever quadsolve takes beyond this is the cost of its own machinery.
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPoint>
#include <QPushButton>
#include <QWidget>

namespace {

constexpr int kLarge = 27;
constexpr int kSmall = 19;

QFont font_of(const QString &family, int pixels, bool bold) {
  QFont f(family);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

void colour(QWidget *w, QPalette::ColorRole role, const QColor &c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Active, role, c);
  p.setColor(QPalette::Inactive, role, c);
  w->setPalette(p);
}

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QFont::insertSubstitutions(
      QStringLiteral("MS Sans Serif"),
      {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
  QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                             {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
  const QColor green(0, 128, 0);
  const QFont sans_large = font_of(QStringLiteral("MS Sans Serif"), kLarge, false);
  const QFont sans_small = font_of(QStringLiteral("MS Sans Serif"), kSmall, false);
  const QFont serif_large = font_of(QStringLiteral("Times New Roman"), kLarge, true);
  const QFont serif_small = font_of(QStringLiteral("Times New Roman"), kSmall, true);

  QWidget window;
  window.setWindowTitle(QStringLiteral("РЕШЕНИЕ КВАДРАТНОГО УРАВНЕНИЯ"));
  window.setFont(sans_large);
  colour(&window, QPalette::WindowText, green);

  auto *label = new QLabel(&window);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  colour(label, QPalette::WindowText, QColor(255, 0, 0));
  label->move(0, 112);
  label->adjustSize();

  const int edit_x[] = {0, 120, 232};
  for (const int x : edit_x) {
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(x, 8, 73, edit->sizeHint().height());
  }

  const struct {
    const char *caption;
    int y;
  } buttons[] = {{"Решить уравнение", 72}, {"Завершить работу", 216}};
  for (const auto &b : buttons) {
    auto *button = new QPushButton(QString::fromUtf8(b.caption), &window);
    button->setFont(sans_small);
    colour(button, QPalette::ButtonText, green);
    button->setCursor(Qt::PointingHandCursor);
    button->setGeometry(72, b.y, 209, 33);
  }

  // The form's static texts and its result label take the size of their
  // captions, as here: both programs measure them before the window shows.
  const struct {
    const char *caption;
    QPoint at;
    const QFont *font;
  } texts[] = {{"X", {80, 16}, &serif_large},  {"2", {96, 0}, &serif_small},
               {"X", {200, 16}, &serif_large}, {"=", {320, 8}, &serif_large},
               {"0", {344, 8}, &serif_large},  {"", {8, 0}, nullptr}};
  for (const auto &t : texts) {
    auto *text = new QLabel(QString::fromUtf8(t.caption), &window);
    text->setFocusPolicy(Qt::NoFocus);
    text->setTextFormat(Qt::PlainText);
    text->setMargin(2);
    if (t.font != nullptr) {
      text->setFont(*t.font);
    }
    text->move(t.at);
    text->adjustSize();
  }

  window.move(328, 158);
  window.resize(362, 249);
  window.show();
  return QApplication::exec();
}
