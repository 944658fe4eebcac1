// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <memory>

namespace quadsolve::shell {

class TApplication;

// On Windows, a filter that re-reads the decimal separator when the system
// announces a change of the regional settings (WM_SETTINGCHANGE,
// WM_WININICHANGE) or a restarted taskbar ("TaskbarCreated"); elsewhere no
// system sends such a message, and this returns nullptr.
std::unique_ptr<QObject> make_windows_settings_filter(TApplication &app);

} // namespace quadsolve::shell
