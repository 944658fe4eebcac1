// SPDX-License-Identifier: MIT
// 10,000 solves in a row, failures and real error boxes among them, leave
// the program's memory flat and the window working.
#include "application.h"
#include "error_box.h"
#include "error_report.h"
#include "tform1.h"

#include <QFile>
#include <QTest>
#include <QTimer>

using quadsolve::shell::qt::TApplication;

namespace {

// AddressSanitizer keeps freed memory in quarantine, so resident memory
// grows there whatever the program does; its leak checker watches instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMemoryMeans = false;
#else
constexpr bool kResidentMemoryMeans = true;
#endif

class CountingReporter final : public quadsolve::shell::qt::ErrorReporter {
public:
  void show(const QString &caption, const QString &text) override {
    ++count;
    // Every 50th report goes through the real box, closed by a timer.
    if (count % 50 == 0) {
      QTimer::singleShot(0, [] {
        if (QWidget *box = QApplication::activeModalWidget()) {
          QTest::keyClick(box, Qt::Key_Return);
        }
      });
      real.show(caption, text);
    }
  }
  int count = 0;
  quadsolve::shell::qt::ErrorBoxReporter real;
};

long resident_kib() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) {
    return -1;
  }
  for (const QByteArray &line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) {
      return line.mid(6).trimmed().split(' ').first().toLong();
    }
  }
  return -1;
}

} // namespace

class SoakTest : public QObject {
  Q_OBJECT

private slots:
  void ten_thousand_solves_leave_memory_flat() {
    if (resident_kib() < 0) {
      QSKIP("no /proc/self/status here");
    }
    CountingReporter reporter;
    TApplication::instance()->set_error_reporter(&reporter);
    TApplication::instance()->create_form();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    const char *inputs[][3] = {{"1", "-3", "2"},         {"abc", "1", "1"},   {"1", "2", "1"},
                               {"4.4942E307", "1", "1"}, {"0", "-1", "1"},    {"1", "0", "1"},
                               {"1", "12 ", "1"},        {"1E400", "1", "1"}, {"-1", "3", "4"},
                               {"0.1", "2", "10"}};
    const auto run = [&](int n) {
      for (int i = 0; i < n; ++i) {
        const auto &in = inputs[static_cast<std::size_t>(i) % std::size(inputs)];
        Form1->Edit1->setText(QString::fromUtf8(in[0]));
        Form1->Edit2->setText(QString::fromUtf8(in[1]));
        Form1->Edit3->setText(QString::fromUtf8(in[2]));
        Form1->Button1->click();
        if (i % 100 == 0) {
          QCoreApplication::processEvents();
        }
      }
    };
    run(1000); // caches, fonts and the first boxes settle
    const long before = resident_kib();
    run(10000);
    QCoreApplication::processEvents();
    const long after = resident_kib();
    qInfo("resident memory: %ld KiB before, %ld KiB after 10,000 solves (%d failures)", before,
          after, reporter.count);
    if (kResidentMemoryMeans) {
      QVERIFY2(after - before < 1024, qPrintable(QString::number(after - before) + " KiB growth"));
    }
    // Still working: the next solve shows its result.
    Form1->Edit1->setText(QStringLiteral("1"));
    Form1->Edit2->setText(QStringLiteral("-3"));
    Form1->Edit3->setText(QStringLiteral("2"));
    Form1->Button1->click();
    QVERIFY(Form1->Label1->text().startsWith(QStringLiteral("Дискриминант равен 1.00")));
    TApplication::instance()->destroy_form();
    TApplication::instance()->set_error_reporter(nullptr);
  }

  // The real box alone, many times: a leak of a few KiB a box (Qt 6.8's
  // standard icon, made anew for each) stands well above the allocator's
  // own drift here.
  void five_hundred_error_boxes_leave_memory_flat() {
    quadsolve::shell::qt::ErrorBoxReporter boxes;
    const auto show = [&](int n) {
      for (int i = 0; i < n; ++i) {
        QTimer::singleShot(0, [] {
          if (QWidget *box = QApplication::activeModalWidget()) {
            QTest::keyClick(box, Qt::Key_Return);
          }
        });
        boxes.show(QStringLiteral("Ошибка"),
                   QStringLiteral("'abc' is not a valid floating point value."));
      }
    };
    show(50);
    const long before = resident_kib();
    show(500);
    const long after = resident_kib();
    qInfo("resident memory: %ld KiB before, %ld KiB after 500 boxes", before, after);
    if (kResidentMemoryMeans) {
      QVERIFY2(after - before < 1024, qPrintable(QString::number(after - before) + " KiB growth"));
    }
  }
};

int main(int argc, char **argv) {
  TApplication app(argc, argv);
  SoakTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "soak_test.moc"
