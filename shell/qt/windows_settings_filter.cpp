// SPDX-License-Identifier: MIT
#include "windows_settings_filter.h"

#include "application.h"

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>
#include <windows.h>
#endif

namespace quadsolve::shell {

#ifdef Q_OS_WIN

namespace {

// Watches the native messages reaching the Qt application and has it reread the decimal separator
// when one announces changed settings. The filter installs itself on construction and removes
// itself on destruction, so the application must outlive it.
class SettingsFilter final : public QObject, public QAbstractNativeEventFilter {
public:
  explicit SettingsFilter(TApplication &app)
      : app_(app), taskbar_created_(RegisterWindowMessageW(L"TaskbarCreated")) {
    app_.installNativeEventFilter(this);
  }
  SettingsFilter(const SettingsFilter &) = delete;
  SettingsFilter &operator=(const SettingsFilter &) = delete;
  ~SettingsFilter() override { app_.removeNativeEventFilter(this); }

  bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override {
    if (type == "windows_generic_MSG") {
      const auto *msg = static_cast<const MSG *>(message);
      // RegisterWindowMessageW returns 0 on failure; without the zero test, a WM_NULL message,
      // whose number is also 0, would match.
      if (msg->message == WM_SETTINGCHANGE || msg->message == WM_WININICHANGE ||
          (taskbar_created_ != 0 && msg->message == taskbar_created_)) {
        app_.reread_separator();
      }
    }
    // The filter only observes: false lets the message go on to its normal handling.
    return false;
  }

private:
  TApplication &app_;
  UINT taskbar_created_;
};

} // namespace

std::unique_ptr<QObject> make_windows_settings_filter(TApplication &app) {
  return std::make_unique<SettingsFilter>(app);
}

#else

std::unique_ptr<QObject> make_windows_settings_filter(TApplication & /*app*/) { return nullptr; }

#endif

} // namespace quadsolve::shell
